#!/usr/bin/env python3
"""Lays out the grade-9 term packs (fltrp_grade9a, fltrp_grade9b) from g9a.txt / g9b.txt.

The .txt files hold the hand-written entries; this script numbers the ids in file order,
adds the book and unit members, and works out which of the term's words each phrase and
sentence uses, so the word -> phrase -> sentence links follow the text instead of a list
kept by hand.

  python3 tools/textbook_grade9/gen.py           # writes both terms, then prints a summary
  python3 tools/textbook_grade9/gen.py --check   # summary and problems only, writes nothing
  python3 tools/textbook_grade9/gen.py --links   # also lists each phrase and sentence's links

Source lines, fields split by " | ", lists by ";":
  @unit CODE | English title | tag;tag
  W word | pos | meaning_zh | core_sense_zh | syn;syn | definition_en | example_en | example_zh
  P phrase | normalized | meaning_zh | usage_note_zh | grammar;.. | level | example_en | example_zh [| -word;+word]
  S sentence_en | sentence_zh | function | grammar;.. | s/q/c/e | level | phrase;.. [| -word;+word]
The optional last field drops a word that matches by spelling but is used in another sense
(-word), or adds one the spelling rules cannot see (+word).
Run tools/ipa.py afterwards for the phonetics; a rerun keeps the ones already filled in.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

BOOK = {"book_version": "新外研版英语", "publisher": "外语教学与研究出版社", "grade": 9}

TERMS = {
    "grade9a": {"src": "g9a.txt", "prefix": "g9a", "semester": "上册"},
    "grade9b": {"src": "g9b.txt", "prefix": "g9b", "semester": "下册"},
}

FUNCTIONS = {
    "describing": ("Describing things", "描述事物"),
    "giving_information": ("Giving information", "介绍情况"),
    "asking_information": ("Asking for information", "询问信息"),
    "giving_opinions": ("Giving opinions", "表达观点"),
    "asking_opinions": ("Asking for opinions", "征求看法"),
    "expressing_feelings": ("Expressing feelings", "表达情感"),
    "telling_experiences": ("Talking about experiences", "讲述经历"),
    "giving_advice": ("Giving advice", "提出建议"),
    "asking_advice": ("Asking for advice", "寻求建议"),
    "making_suggestions": ("Making suggestions", "提议"),
    "making_requests": ("Making requests", "提出请求"),
    "giving_warnings": ("Giving warnings", "提醒与警告"),
    "talking_rules": ("Talking about rules", "谈论规则"),
    "comparing": ("Making comparisons", "比较"),
    "preferences": ("Expressing preferences", "表达喜好"),
    "making_plans": ("Talking about plans", "谈论计划"),
    "predicting": ("Making predictions", "预测未来"),
    "inviting": ("Making invitations", "邀请"),
    "thanking": ("Expressing thanks", "表达感谢"),
    "wishing": ("Expressing wishes", "表达祝愿"),
    "encouraging": ("Encouraging others", "鼓励他人"),
    "saying_goodbye": ("Saying goodbye", "告别"),
}

GRAMMAR_CODES = {"v": "动词短语", "p": "介词短语", "n": "名词短语", "a": "形容词短语",
                 "d": "副词短语", "f": "固定搭配"}

SENTENCE_TYPES = {"s": "statement", "q": "question", "c": "command", "e": "exclamation"}

# Forms that the spelling rules in forms() do not make.
IRREGULAR = {
    "rise": ["rose", "risen"], "forgive": ["forgave", "forgiven"], "sweep": ["swept"],
    "bleed": ["bled"], "burn": ["burnt"], "shake": ["shook", "shaken"], "deal": ["dealt"],
    "forbid": ["forbade", "forbidden", "forbidding"], "regret": ["regretted", "regretting"],
    "prove": ["proven"], "control": ["controlled", "controlling"],
    "prefer": ["preferred", "preferring"], "quarrel": ["quarrelled", "quarrelling"],
    "upset": ["upsetting"], "wrap": ["wrapped", "wrapping"], "fit": ["fitter", "fitness"],
    "hero": ["heroes"], "pass": ["passed"], "lie": ["lay", "lying"],
    "overcome": ["overcame", "overcoming"], "panic": ["panicked", "panicking"],
}

# Forms the spelling rules make that are really other words ("eve" -> "ever").
NOT_FORMS = {"eve": {"ever", "evest"}, "grade": {"grader"}, "mark": {"marker"},
             "sweat": {"sweater"}, "war": {"wared", "waring", "warest"}}

TOKEN = re.compile(r"[A-Za-z]+(?:-[A-Za-z]+)*")
VOWELS = set("aeiou")


def tokens(text):
    return [t.lower() for t in TOKEN.findall(text)]


def forms(word):
    """The ordinary inflections of one English word (over-generating is harmless)."""
    w = word.lower()
    out = {w, w + "s", w + "es", w + "ed", w + "ing", w + "er", w + "est", w + "d"}
    if w.endswith("e"):
        stem = w[:-1]
        out |= {stem + "ing", stem + "ed", stem + "er", stem + "est"}
    if len(w) > 2 and w.endswith("y") and w[-2] not in VOWELS:
        stem = w[:-1]
        out |= {stem + "ies", stem + "ied", stem + "ier", stem + "iest"}
    if (len(w) >= 3 and w[-1] not in VOWELS | set("wxy") and w[-2] in VOWELS
            and w[-3] not in VOWELS and len(w) <= 4):
        out |= {w + w[-1] + s for s in ("ed", "ing", "er", "est")}
    out |= set(IRREGULAR.get(w, []))
    return out - NOT_FORMS.get(w, set())


class Matcher:
    """Finds the term's words in a text, by whole tokens and inflected last token."""

    def __init__(self, words):
        self.exact = {w.lower(): w for w in words}
        self.entries = []  # (token sequence pattern, word)
        for w in words:
            parts = tokens(w)
            for last in forms(parts[-1]):
                seq = tuple(parts[:-1] + [last])
                # a form that is itself a word of the term belongs to that word only
                if len(seq) == 1 and seq[0] in self.exact and self.exact[seq[0]] != w:
                    continue
                self.entries.append((seq, w))
        self.entries.sort(key=lambda e: -len(e[0]))

    def find(self, text):
        toks = tokens(text)
        found = []
        taken = [False] * len(toks)
        for seq, w in self.entries:
            n = len(seq)
            for i in range(len(toks) - n + 1):
                if tuple(toks[i:i + n]) == seq and not any(taken[i:i + n]):
                    for j in range(i, i + n):
                        taken[j] = True
                    found.append((i, w))
        order = []
        for _, w in sorted(found):
            if w not in order:
                order.append(w)
        return order


def split_list(field):
    return [x.strip() for x in field.split(";") if x.strip()]


def parse(path):
    units, words, phrases, sentences, problems = [], [], [], [], []
    unit = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            kind, _, rest = line.partition(" ")
            fields = [x.strip() for x in rest.split(" | ")]
            where = f"{os.path.basename(path)}:{n}"
            if kind == "@unit":
                code, title, tags = fields
                unit = {"code": code, "title": title, "tags": split_list(tags),
                        "no": int(code[1:]), "order": len(units) + 1}
                units.append(unit)
            elif kind == "W":
                if len(fields) != 8:
                    problems.append(f"{where}: word line has {len(fields)} fields")
                    continue
                words.append((unit, fields, where))
            elif kind == "P":
                if len(fields) not in (8, 9):
                    problems.append(f"{where}: phrase line has {len(fields)} fields")
                    continue
                phrases.append((unit, fields, where))
            elif kind == "S":
                if len(fields) not in (7, 8):
                    problems.append(f"{where}: sentence line has {len(fields)} fields")
                    continue
                sentences.append((unit, fields, where))
            else:
                problems.append(f"{where}: unknown line kind {kind!r}")
    return units, words, phrases, sentences, problems


def adjust(found, field, known, where, problems):
    """Applies a trailing -word/+word field to the words found in a text."""
    for item in split_list(field):
        sign, w = item[0], item[1:]
        if w not in known:
            problems.append(f"{where}: {item} is not a word of the term")
        elif sign == "-":
            if w not in found:
                problems.append(f"{where}: {item} was not found anyway")
            found = [x for x in found if x != w]
        elif sign == "+":
            if w in found:
                problems.append(f"{where}: {item} was found anyway")
            else:
                found.append(w)
        else:
            problems.append(f"{where}: {item} needs a + or -")
    return found


def unit_members(book_name, semester, unit):
    return {**BOOK, "semester": semester, "book_name": book_name, "unit_no": unit["no"],
            "unit_title": unit["title"], "unit_order": unit["order"]}


def load_existing_phonetics(path):
    try:
        with open(path, encoding="utf-8") as f:
            return {w["word"]: w.get("phonetic", "") for w in json.load(f)["words"]}
    except (OSError, ValueError, KeyError):
        return {}


def build(term, spec, problems, show_links):
    semester = spec["semester"]
    book_name = f"英语 九年级 {semester}"
    theme = f"九年级{semester}"
    prefix = spec["prefix"]
    units, wlines, plines, slines, parse_problems = parse(os.path.join(HERE, spec["src"]))
    problems += parse_problems

    words_path = os.path.join(ROOT, "assets", "words", f"fltrp_{term}_words_structured",
                              f"fltrp_{term}_words.json")
    phonetics = load_existing_phonetics(words_path)

    words, word_ids, seen = [], {}, {}
    order_in_unit = {}
    for unit, f, where in wlines:
        word, pos, meaning, core, syns, definition, ex_en, ex_zh = f
        if word.lower() in seen:
            problems.append(f"{where}: {word!r} already in {seen[word.lower()]}")
            continue
        seen[word.lower()] = unit["code"]
        order_in_unit[unit["code"]] = order_in_unit.get(unit["code"], 0) + 1
        wid = f"{prefix}_w{len(words) + 1:03d}"
        word_ids[word] = wid
        words.append({
            "id": wid, "word": word, "part_of_speech": pos, "meaning_zh": meaning,
            "phonetic": phonetics.get(word, ""), "definition_en": definition,
            "example_en": ex_en, "example_zh": ex_zh, "core_sense_zh": core,
            "synonyms": split_list(syns.replace("/", ";")), "category_code": unit["code"],
            "word_order": order_in_unit[unit["code"]], "source_note": f"按{theme}单元主题编写的同步词汇（非教材原文）",
            **unit_members(book_name, semester, unit)})
        if word not in Matcher([word]).find(ex_en):
            problems.append(f"{where}: example of {word!r} does not contain it")
        if not 2 <= len(core) <= 8:
            problems.append(f"{where}: core sense {core!r} is not 2-8 characters")

    matcher = Matcher(list(word_ids))
    phrases, phrase_ids = [], {}
    order_in_unit = {}
    for unit, f, where in plines:
        phrase, normalized, meaning, note, grammar, level, ex_en, ex_zh = f[:8]
        found = matcher.find(phrase)
        if len(f) == 9:
            found = adjust(found, f[8], word_ids, where, problems)
        if not found:
            problems.append(f"{where}: phrase {phrase!r} uses none of the term's words")
        if phrase in phrase_ids:
            problems.append(f"{where}: phrase {phrase!r} repeats")
        for w in found:
            if w not in matcher.find(ex_en):
                problems.append(f"{where}: example of {phrase!r} lacks {w!r}")
        order_in_unit[unit["code"]] = order_in_unit.get(unit["code"], 0) + 1
        pid = f"{prefix}_p{len(phrases) + 1:03d}"
        phrase_ids[phrase] = pid
        phrases.append({
            "id": pid, "phrase": phrase, "normalized_phrase": normalized, "meaning_zh": meaning,
            "example_en": ex_en, "example_zh": ex_zh, "usage_note_zh": note,
            "related_words": found, "related_word_ids": [word_ids[w] for w in found],
            "grammar_points": [GRAMMAR_CODES.get(g, g) for g in split_list(grammar)],
            "tags": unit["tags"], "difficulty_level": int(level), "source_type": "textbook_phrase",
            "source_note": f"按{theme}单元主题编写的同步短语（非教材原文）",
            "phrase_order": order_in_unit[unit["code"]], **unit_members(book_name, semester, unit)})
        if show_links:
            print(f"  P {phrase}: {', '.join(found)}")

    phrase_words = {p["phrase"]: p["related_words"] for p in phrases}
    sentences = []
    order_in_unit = {}
    for unit, f, where in slines:
        en, zh, function, grammar, stype, level, used = f[:7]
        found = matcher.find(en)
        if len(f) == 8:
            found = adjust(found, f[7], word_ids, where, problems)
        used_phrases = split_list(used)
        for p in used_phrases:
            if p not in phrase_ids:
                problems.append(f"{where}: phrase {p!r} is not a phrase of the term")
            elif not set(phrase_words[p]) <= set(found):
                problems.append(f"{where}: uses phrase {p!r} but not all its words")
        if function not in FUNCTIONS:
            problems.append(f"{where}: unknown function {function!r}")
        if stype not in SENTENCE_TYPES:
            problems.append(f"{where}: unknown sentence type {stype!r}")
        if not found:
            problems.append(f"{where}: sentence uses none of the term's words")
        order_in_unit[unit["code"]] = order_in_unit.get(unit["code"], 0) + 1
        fn_en, fn_zh = FUNCTIONS.get(function, ("", ""))
        sentences.append({
            "id": f"{prefix}_s{len(sentences) + 1:03d}", "sentence_en": en, "sentence_zh": zh,
            "normalized_sentence": en.lower().rstrip(".?!").strip(),
            "category_code": function, "category_en": fn_en, "category_zh": fn_zh,
            "related_words": found, "related_word_ids": [word_ids[w] for w in found],
            "related_phrases": used_phrases,
            "related_phrase_ids": [phrase_ids[p] for p in used_phrases if p in phrase_ids],
            "grammar_points": split_list(grammar), "sentence_type": SENTENCE_TYPES.get(stype, ""),
            "difficulty_level": int(level), "tags": unit["tags"], "source_type": "textbook_sentence",
            "source_note": f"按{theme}单元主题编写的同步句子（非教材原文）",
            "sentence_order": order_in_unit[unit["code"]], **unit_members(book_name, semester, unit)})
        if show_links:
            print(f"  S {en}: {', '.join(found)} / {'; '.join(used_phrases)}")

    # every list item must be storable as one field of a comma-joined list
    for kind, items in (("words", words), ("phrases", phrases), ("sentences", sentences)):
        for e in items:
            for key, value in e.items():
                if isinstance(value, list) and any("," in v or not v.strip() for v in value):
                    problems.append(f"{term} {e['id']}: {key} has an item with a comma or empty")

    linked = set()
    for e in phrases + sentences:
        linked.update(e["related_words"])
    unlinked = [w["word"] for w in words if w["word"] not in linked]
    per_unit = {}
    for w in words:
        per_unit[w["category_code"]] = per_unit.get(w["category_code"], 0) + 1
    print(f"{term}: {len(words)} words in {len(units)} units {per_unit}, {len(phrases)} phrases, "
          f"{len(sentences)} sentences, {100 * len(linked & set(word_ids)) / max(1, len(words)):.1f} % of "
          f"the words linked")
    if unlinked:
        print(f"  not linked: {', '.join(unlinked)}")
    return {"words": words, "phrases": phrases, "sentences": sentences}


def write(term, data):
    for kind, items in data.items():
        folder = os.path.join(ROOT, "assets", kind, f"fltrp_{term}_{kind}_structured")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"fltrp_{term}_{kind}.json"), "w", encoding="utf-8") as f:
            json.dump({kind: items}, f, ensure_ascii=False, indent=1)
            f.write("\n")


def main():
    check = "--check" in sys.argv
    show_links = "--links" in sys.argv
    problems = []
    built = {term: build(term, spec, problems, show_links) for term, spec in TERMS.items()}
    # a word should be taught once in the grade, not again in the second term
    first = {w["word"].lower(): w["id"] for w in built["grade9a"]["words"]}
    for w in built["grade9b"]["words"]:
        if w["word"].lower() in first:
            problems.append(f"{w['id']} {w['word']!r} was already taught as {first[w['word'].lower()]}")
    for p in problems:
        print("PROBLEM", p)
    if not check:
        for term, data in built.items():
            write(term, data)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
