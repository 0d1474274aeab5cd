#!/usr/bin/env python3
"""Reads the example texts of the six term sheets and Ogden 850 for faults a reviewer found.

  python3 tools/content/texts_check.py [--near]

Reports, with the sheet line (or Ogden word) of each text:
  - exchanges: two speakers written as one sentence (a question followed by more text) with
    no turn marks, or with the turns marked differently in English and Chinese ("A: ... B: ...",
    "A：……B：……");
  - repeats: the same example or sentence twice in one term (or in Ogden), or in two of the
    packs, and a phrase taught in two terms;
  - with --near, near repeats in one term: two texts that differ in one word only, or that
    share nearly all their words in order. These need a reader's eye, so they are listed, not
    counted as faults.
Exits 1 when a fault (not a near repeat) is found. Not part of ./test: it reads the sheets,
and the unit test of the packs checks the mechanical rules again on the built JSON.
"""

import argparse
import difflib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TERMS = ["grade7a", "grade7b", "grade8a", "grade8b", "grade9a", "grade9b"]
# The field of the English text and of its Chinese on each kind of sheet line.
TEXT_FIELDS = {"W": (6, 7), "P": (3, 4), "S": (0, 1)}

EN_TURN = re.compile(r"(?:^|\s)([AB]):\s")
ZH_TURN = re.compile(r"([AB])：")


class Text:
    def __init__(self, where, kind, en, zh, subject):
        self.where, self.kind, self.en, self.zh, self.subject = where, kind, en, zh, subject

    def __str__(self):
        return f"{self.where} [{self.subject}] {self.en} | {self.zh}"


def sheet_texts(term):
    """The example texts of a sheet, and its phrases, each with its line."""
    path = os.path.join(ROOT, "tools", "textbooks", term + ".txt")
    texts, phrases = [], []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            kind, _, rest = raw.strip().partition(" ")
            if kind not in TEXT_FIELDS:
                continue
            fields = [s.strip() for s in rest.split("|")]
            where = f"{term}:{lineno}"
            en_at, zh_at = TEXT_FIELDS[kind]
            texts.append(Text(where, kind, fields[en_at], fields[zh_at], fields[0]))
            if kind == "P":
                phrases.append((fields[0], where))
    return texts, phrases


def ogden_texts():
    with open(os.path.join(ROOT, "assets", "words.json"), encoding="utf-8") as f:
        return [Text(f"ogden:{e['w']}", "W", e["ex"], e["exz"], e["w"]) for e in json.load(f)]


def words(text):
    return re.findall(r"[a-z0-9]+(?:'[a-z]+)?", text.lower().replace("’", "'"))


def key(text):
    return " ".join(words(text))


def exchange_fault(t):
    """Why the text reads as two speakers without matching turn marks, or None."""
    en_turns = EN_TURN.findall(t.en)
    zh_turns = ZH_TURN.findall(t.zh)
    if en_turns or zh_turns:
        if en_turns != zh_turns:
            return f"turns differ: English {''.join(en_turns) or '-'}, Chinese {''.join(zh_turns) or '-'}"
        if en_turns[0] != "A" or len(en_turns) < 2:
            return "turns do not start with A and change speaker"
        return None
    if "—" in t.en or "——" in t.zh:
        return "turns marked with dashes"
    # A question, then more: an answer from someone else as a rule. The one speaker who asks
    # and goes on ("Can I help? I'm new.") is rare in these texts, and still reads better marked.
    if re.search(r"\?\s+[A-Z\"]", t.en):
        return "a question followed by more text, no turns marked"
    return None


def token_distance(a, b):
    """Words added, removed or changed between two word lists (Levenshtein on words)."""
    prev = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        cur = [i]
        for j, y in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (x != y)))
        prev = cur
    return prev[-1]


def near_pairs(texts):
    """Pairs of distinct texts that differ in one word, or share almost all their words."""
    tokenised = [(t, words(t.en)) for t in texts]
    found = []
    for i, (a, wa) in enumerate(tokenised):
        for b, wb in tokenised[i + 1:]:
            if wa == wb or min(len(wa), len(wb)) < 3 or abs(len(wa) - len(wb)) > 3:
                continue
            if token_distance(wa, wb) <= 1:
                found.append((a, b, "one word apart"))
            elif difflib.SequenceMatcher(None, wa, wb, autojunk=False).ratio() >= 0.8:
                found.append((a, b, "nearly the same words"))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--near", action="store_true", help="also list near repeats")
    args = parser.parse_args()

    faults = []
    packs = {term: sheet_texts(term) for term in TERMS}
    packs["ogden"] = (ogden_texts(), [])
    taught, anywhere = {}, {}
    for name, (texts, phrases) in packs.items():
        for t in texts:
            why = exchange_fault(t)
            if why:
                faults.append(f"exchange, {why}: {t}")
        seen = {}
        for t in texts:
            k = key(t.en)
            if k in seen:
                faults.append(f"repeat in {name}: {t}  (as {seen[k].where})")
            elif k in anywhere:
                faults.append(f"repeat of another pack's text: {t}  (as {anywhere[k].where})")
            else:
                seen[k] = t
        anywhere.update(seen)
        for phrase, where in phrases:
            k = key(phrase)
            if k in taught and taught[k][0] != name:
                faults.append(f"phrase taught twice: {phrase!r} at {where}, first at {taught[k][1]}")
            taught.setdefault(k, (name, where))
    for f in faults:
        print(f)
    if args.near:
        for name, (texts, _) in packs.items():
            for a, b, why in near_pairs(texts):
                print(f"near in {name} ({why}):\n    {a}\n    {b}")
    print(f"{len(faults)} faults", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
