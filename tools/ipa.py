#!/usr/bin/env python3
"""Dictionary-style IPA for English words and short phrases, via espeak-ng.

espeak-ng's --ipa output is meant for its own synthesiser: stress marks sit
right before the vowel, it uses a few private symbols and American flaps.
This script turns it into what a learner's dictionary prints.

  python3 tools/ipa.py ogden assets/words.json assets/ipa.json
      writes {"word": {"us": "...", "uk": "..."}} for every "w" of the pack.
  python3 tools/ipa.py textbook FILE...
      fills "phonetic" (US) and "phonetic_uk" of every entry of each textbook file.

The part of speech and the meaning decide a word's sound where espeak cannot know it. Two
reviewed tables next to the textbook sheets hold what the rules below do not make:

  textbooks/heteronyms.tsv      word, part of speech, sense, us, uk
      one row per reading of a word spelt alike for two sounds (excuse v. / n.); an entry of
      such a word takes the row of its part of speech whose sense is in the first sense of
      its meaning, and is an error without one, so nobody gets the other word's sound.
  textbooks/pronunciations.tsv  word, part of speech (or *), us, uk, why
      fixes for one word; "-" keeps the generated form for that accent.

A noun of several words takes its main stress on the first (ˈdaɪnɪŋ hɔl), as English noun
compounds do; one that does not (ˌfɝst ˈeɪd) is a row of pronunciations.tsv.
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
HETERONYMS = os.path.join(HERE, "textbooks", "heteronyms.tsv")
EXCEPTIONS = os.path.join(HERE, "textbooks", "pronunciations.tsv")

VOICES = {"us": "en-us", "uk": "en-gb"}

PRIMARY = "\u02c8"    # ˈ
SECONDARY = "\u02cc"  # ˌ
LONG = "\u02d0"       # ː
SYLLABIC = "\u0329"   # combining mark under n̩ / l̩

VOWEL_CHARS = set("iɪeɛæaɑɒɔoʊuʌəɐɜɚɝᵻyɵ" + LONG)
# Vowel sequences that make one syllable; anything else is two (hɝ·i).
# fire, hour count as two, as in the Oxford learner's dictionaries.
GLIDES = ("aɪ", "aʊ", "eɪ", "ɔɪ", "oʊ", "əʊ", "eə", "ɛə", "ɪə", "iə", "ʊə")

# Read alone, espeak gives the letter names or stressed forms; a dictionary
# gives the usual weak forms for the articles.
OVERRIDES = {
    "a": {"us": "ə", "uk": "ə"},
    "an": {"us": "ən", "uk": "ən"},
    "the": {"us": "ðə", "uk": "ðə"},
}

CONSONANTS = ["tʃ", "dʒ", "p", "b", "t", "d", "k", "ɡ", "g", "f", "v", "θ", "ð",
              "s", "z", "ʃ", "ʒ", "h", "m", "n", "ŋ", "l", "r", "w", "j", "x"]

# Syllable onsets English allows; the stress mark goes before the longest one
# (the usual dictionary convention: ap·ple -> ˈæpəl, be·have -> bɪˈheɪv).
_ONSETS_2 = """pl pr pj bl br bj tr tw tj dr dw dj kl kr kw kj ɡl ɡr ɡw ɡj
fl fr fj vj θr θw θj ʃr mj nj hj lj sj sp st sk sm sn sl sw sf""".split()
_ONSETS_3 = "spl spr spj str stj skr skw skj smj".split()


def _onset_ok(cluster):
    if not cluster:
        return True
    if len(cluster) == 1:
        return cluster[0] not in ("ŋ",)
    joined = "".join(cluster)
    if len(cluster) == 2:
        return joined in _ONSETS_2
    if len(cluster) == 3:
        return joined in _ONSETS_3
    return False


def _segments(token):
    """Split one word of espeak output into ('V'|'C'|'S', text) pieces."""
    out = []
    i = 0
    while i < len(token):
        ch = token[i]
        if ch in (PRIMARY, SECONDARY):
            out.append(["S", ch])
            i += 1
        elif ch in VOWEL_CHARS:
            prev = out[-1][1] if out and out[-1][0] == "V" else None
            if prev is not None and (ch == LONG or any(
                    g.startswith(prev + ch) for g in GLIDES)):
                out[-1][1] += ch
            else:
                out.append(["V", ch])
            i += 1
        elif ch == SYLLABIC and out:
            out[-1][0] = "V"  # syllabic n̩ / l̩ is a syllable of its own
            out[-1][1] += ch
            i += 1
        else:
            for c in ("tʃ", "dʒ"):
                if token.startswith(c, i):
                    out.append(["C", c])
                    i += len(c)
                    break
            else:
                out.append(["C", ch])
                i += 1
    return out


def _place_stress(token):
    """Move each stress mark from before the vowel to before its syllable."""
    segs = _segments(token)
    marks = {}  # index of nucleus in `plain` -> mark
    plain = []
    pending = None
    for kind, text in segs:
        if kind == "S":
            pending = text
            continue
        if kind == "V" and pending:
            marks[len(plain)] = pending
            pending = None
        plain.append((kind, text))
    result = []
    prev_v = -1
    for idx, (kind, text) in enumerate(plain):
        if kind == "V":
            if idx in marks:
                cluster = [t for k, t in plain[prev_v + 1:idx]]
                n = len(cluster)
                while n > 0 and not _onset_ok(cluster[len(cluster) - n:]):
                    n -= 1
                result.insert(len(result) - n, marks[idx])
            prev_v = idx
        result.append(text)
    return "".join(result), sum(1 for k, _ in plain if k == "V")


def _clean_common(s):
    s = re.sub(r"\([a-z-]+\)", "", s)            # language switches: (en) ... (fr)
    s = re.sub("[\u0361\u035c\u200c\u200d]", "", s)  # tie bars, joiners
    s = s.replace("ᵻ", "ɪ").replace("ɹ", "r").replace("ɾ", "t")
    s = s.replace("ʔn" + SYLLABIC, "tən").replace("ʔ", "t")
    s = s.replace("g", "ɡ")
    # espeak's reduced "a": stressed it is the full vowel, otherwise a schwa.
    s = re.sub("([ˈˌ])ɐ", r"\1æ", s).replace("ɐ", "ə")
    # Unstressed i before a schwa (period, various) is written i, not ɪ.
    s = re.sub("(?<![ˈˌaeɛɔoʊəɑ])ɪə", "iə", s)
    # An unstressed e- before the stressed syllable is ɪ: ɪɡˈzæm, ɪˈskeɪp, ɪnˈvaɪrənmənt;
    # with a syllable between it keeps its full vowel (ˌɛksɪˈbɪʃən).
    s = re.sub(r"(^|\s)ɛ(?=[^\sˈˌ" + "".join(VOWEL_CHARS) + r"]+[ˈˌ])", r"\1ɪ", s)
    s = s.replace("rr", "r")
    return s


def _clean_us(s):
    s = s.replace("ɜːr", "ɝ").replace("ɜː", "ɝ").replace("ɜ", "ɝ")
    s = re.sub("([ˈˌ])ɚ", r"\1ɝ", s)
    s = s.replace("oːr", "ɔr").replace("iər", "ɪr")
    s = s.replace("ɚr", "ər")  # gen·er·al, not gen·er·r·al
    # American dictionaries for Chinese learners print no length marks.
    return s.replace(LONG, "")


def _clean_uk(s, mnemonics=None):
    # espeak's en-gb prints TRAP and BATH alike as "a"; its phoneme names
    # (-x output) tell them apart, so BATH can get the RP ɑː of glass, after.
    kinds = []
    if mnemonics is not None:
        kinds = [m == "aa" for m in re.findall(r"a(?:a|I@|U@|I|U|#|2)?", mnemonics)
                 if m in ("a", "aa")]
    plain_a = list(re.finditer("a(?![ɪʊ])", s))
    if len(kinds) != len(plain_a):
        kinds = [False] * len(plain_a)
    parts, last = [], 0
    for m, bath in zip(plain_a, kinds):
        parts.append(s[last:m.start()])
        parts.append("ɑː" if bath else "æ")
        last = m.end()
    s = "".join(parts) + s[last:]
    # NEAR is ɪə when stressed; unstressed (period, various) it is iə.
    s = re.sub("([ˈˌ])iə", r"\1ɪə", s.replace("ɛ", "e"))
    return s


def _polish(raw, accent, mnemonics=None, head_first=False):
    s = _clean_common(raw.strip())
    s = _clean_us(s) if accent == "us" else _clean_uk(s, mnemonics)
    tokens = []
    words = s.split()
    for tok in words:
        placed, nuclei = _place_stress(tok)
        if nuclei <= 1 and len(words) == 1:
            # Dictionaries leave one-syllable words unmarked.
            placed = placed.replace(PRIMARY, "").replace(SECONDARY, "")
        # A secondary stress after the main one on a weak vowel (opposite,
        # representative) is synthesiser rhythm, not dictionary stress.
        head, sep, tail = placed.partition(PRIMARY)
        if sep:
            tail = re.sub("ˌ([^ˈˌ" + "".join(VOWEL_CHARS) + "]*[ɪə])(?![ːəʊ])",
                          r"\1", tail)
            placed = head + sep + tail
        # mankind, include: espeak's ŋ before a k of the next syllable is a plain n.
        placed = re.sub("ŋ([ˈˌ]k)", r"n\1", placed)
        # million, opinion, convenient: i before a weak vowel after l / n is a glide.
        placed = re.sub("([ɪʌuiæ]" + LONG + "?[ln])i(?=[əɚ])", r"\1j", placed)
        # happY: a final unstressed short i is written i, not ɪ
        placed = re.sub("(?<=[^aeɔoʊəɛæɑɒʌ" + LONG + "])ɪ$", "i", placed)
        tokens.append(placed)
    if len(tokens) == 1:
        tok = tokens[0]
        # One word, one primary stress: later primaries become secondary.
        first = tok.find(PRIMARY)
        if first >= 0:
            tok = tok[:first + 1] + tok[first + 1:].replace(PRIMARY, SECONDARY)
        return tok
    stressed = [i for i, t in enumerate(tokens) if PRIMARY in t]
    if head_first and stressed:
        # A noun compound is stressed on its first word, the rest unmarked (ˈsit bɛlt).
        head = stressed[0]
        tokens = [t if i == head else t.replace(PRIMARY, "").replace(SECONDARY, "")
                  for i, t in enumerate(tokens)]
        first = tokens[head].find(PRIMARY)
        tokens[head] = tokens[head][:first + 1] + tokens[head][first + 1:].replace(PRIMARY, SECONDARY)
        return " ".join(tokens)
    # A phrase keeps its main stress on the last stressed word.
    for i in stressed[:-1]:
        tokens[i] = tokens[i].replace(PRIMARY, SECONDARY)
    return " ".join(tokens)


def _spelling_rules(word, ipa, accent):
    """What the spelling shows and espeak's letter rules miss."""
    w = word.lower()
    if w.endswith("ure"):  # failure: -lure is ljɚ, not ɪr
        ipa = re.sub("ɪr$", "jɚ", ipa) if accent == "us" else re.sub("iə$", "jə", ipa)
    if "dth" in w:  # width, breadth: the d stays voiced
        ipa = ipa.replace("tθ", "dθ")
    return ipa


class TableError(Exception):
    pass


def _read_table(path, names):
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            cols = [c.strip() for c in line.rstrip("\n").split("\t")]
            if len(cols) != len(names) or not all(cols):
                raise TableError(f"{os.path.relpath(path)}:{lineno}: want {len(names)} "
                                 f"non-empty columns split by tabs: {', '.join(names)}")
            rows.append(dict(zip(names, cols), where=f"{os.path.basename(path)}:{lineno}"))
    return rows


_POS_RUN = re.compile(r"^\s*((?:[a-z]+\.\s*(?:&\s*)?)+)")


def leading_pos(meaning):
    """The parts of speech a meaning starts with: "n. 铅；v. 带领" -> "n."."""
    m = _POS_RUN.match(meaning)
    return " ".join(m.group(1).split()) if m else ""


def first_sense(meaning):
    """The sense an entry teaches first: "n. 铅；领先" -> "铅"."""
    return re.split("[；;]", _POS_RUN.sub("", meaning, count=1))[0].strip()


class Tables:
    """The reviewed heteronyms and fixes, looked up by word, part of speech and meaning."""

    def __init__(self, heteronyms=HETERONYMS, exceptions=EXCEPTIONS):
        self.heteronyms = {}
        for row in _read_table(heteronyms, ("word", "pos", "sense", "us", "uk")):
            self.heteronyms.setdefault(row["word"], []).append(row)
        self.exceptions = {}
        for row in _read_table(exceptions, ("word", "pos", "us", "uk", "why")):
            key = (row["word"], row["pos"])
            if key in self.exceptions:
                raise TableError(f"{row['where']}: {key} is listed twice")
            self.exceptions[key] = row

    def reading(self, word, pos, meaning):
        """The heteronym row an entry takes; None when the word is not a heteronym."""
        rows = self.heteronyms.get(word)
        if rows is None:
            return None
        sense = first_sense(meaning)
        fits = [r for r in rows if r["pos"] == pos
                and any(alt in sense for alt in r["sense"].split("/"))]
        if len(fits) != 1:
            raise TableError(f"{word!r} ({pos} {meaning}) is spelt like another word with another "
                             f"sound: heteronyms.tsv needs one row for {pos!r} whose sense is in "
                             f"{sense!r}, it has {len(fits)}")
        return fits[0]

    def fixed(self, word, pos, meaning, accent):
        """The reviewed transcription of an entry, or None for the generated one."""
        row = self.reading(word, pos, meaning)
        if row is None:
            row = self.exceptions.get((word, pos)) or self.exceptions.get((word, "*"))
        if row is None or row[accent] == "-":
            return None
        return row[accent]


def _espeak_input(text):
    # One clause per line: anything espeak treats as a clause break
    # (commas, full stops in "Mr.", hyphens it joins) becomes a space.
    text = re.sub(r"[^A-Za-z'\s]", " ", text)
    return " ".join(text.split())


def _run_espeak(texts, voice, mode="--ipa"):
    if not texts:
        return []
    # A "." after each item makes espeak print exactly one line per item.
    data = "".join(t + ".\n" for t in texts)
    proc = subprocess.run(["espeak-ng", "-q", mode, "-v", voice],
                          input=data, capture_output=True, text=True,
                          check=True, encoding="utf-8")
    lines = [l for l in proc.stdout.split("\n") if l.strip()]
    if len(lines) == len(texts):
        return lines
    # Something split or merged a line: fall back to one call per item.
    out = []
    for t in texts:
        p = subprocess.run(["espeak-ng", "-q", mode, "-v", voice, t],
                           capture_output=True, text=True, check=True,
                           encoding="utf-8")
        out.append(" ".join(p.stdout.split()))
    return out


def transcribe(words, voice, parts=None, meanings=None, tables=None):
    """IPA for each of `words` (same order); voice is "en-us" or "en-gb".

    With parts of speech (and meanings), the reviewed tables and the noun-compound stress apply.
    """
    accent = "uk" if voice == "en-gb" else "us"
    parts = parts or [""] * len(words)
    meanings = meanings or [""] * len(words)
    if tables is None and any(parts):
        tables = Tables()
    result = [""] * len(words)
    todo, where = [], []
    for i, (w, pos, meaning) in enumerate(zip(words, parts, meanings)):
        key = w.strip().lower()
        fixed = tables.fixed(w, pos, meaning, accent) if tables else None
        if fixed is not None:
            result[i] = fixed
            continue
        if key in OVERRIDES:
            result[i] = OVERRIDES[key][accent]
            continue
        text = _espeak_input(w)
        if text:
            todo.append(text)
            where.append(i)
    raws = _run_espeak(todo, voice)
    names = _run_espeak(todo, voice, "-x") if accent == "uk" else [None] * len(raws)
    for i, raw, mn in zip(where, raws, names):
        compound = parts[i].startswith("n.") and len(words[i].split()) > 1
        result[i] = _spelling_rules(words[i], _polish(raw, accent, mn, compound), accent)
    return result


def _cmd_ogden(words_path, out_path):
    with open(words_path, encoding="utf-8") as f:
        entries = json.load(f)
    words = [e["w"] for e in entries]
    parts = [leading_pos(e["zh"]) for e in entries]
    meanings = [e["zh"] for e in entries]
    tables = Tables()
    us = transcribe(words, VOICES["us"], parts, meanings, tables)
    uk = transcribe(words, VOICES["uk"], parts, meanings, tables)
    table = {w: {"us": a, "uk": b} for w, a, b in zip(words, us, uk)}
    lines = [json.dumps(k, ensure_ascii=False) + ": "
             + json.dumps(table[k], ensure_ascii=False) for k in sorted(table)]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")
    print(f"{out_path}: {len(lines)} words")


def transcribe_entries(entries, tables=None):
    """Sets "phonetic" (US) and "phonetic_uk" of textbook word entries."""
    tables = tables or Tables()
    args = ([e["word"] for e in entries], [e["part_of_speech"] for e in entries],
            [e["meaning_zh"] for e in entries])
    us = transcribe(args[0], VOICES["us"], args[1], args[2], tables)
    uk = transcribe(args[0], VOICES["uk"], args[1], args[2], tables)
    for e, a, b in zip(entries, us, uk):
        e["phonetic"], e["phonetic_uk"] = a, b


def _cmd_textbook(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        entries = doc["words"]
        transcribe_entries(entries)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print(f"{path}: {len(entries)} words")


def main(argv):
    if len(argv) == 3 and argv[0] == "ogden":
        _cmd_ogden(argv[1], argv[2])
    elif len(argv) >= 2 and argv[0] == "textbook":
        _cmd_textbook(argv[1:])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
