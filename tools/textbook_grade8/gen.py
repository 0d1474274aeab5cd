#!/usr/bin/env python3
"""Builds the grade-8 term packs (fltrp_grade8a, fltrp_grade8b) from g8a.txt / g8b.txt.

The .txt files are the hand-written source; this script only lays them out as the
app's JSON, numbers the ids in file order and works out which of the term's words
each phrase and sentence uses, so those links never drift from the text.

  python3 tools/textbook_grade8/gen.py            # writes both terms
  python3 tools/textbook_grade8/gen.py --check    # report only, writes nothing

Source lines (fields split by " | "):
  @unit CODE | English title
  W word | pos | meaning_zh | core_sense_zh | syn;syn | definition_en | example_en | example_zh
  P phrase | normalized | meaning_zh | example_en | example_zh | usage_note_zh | grammar;.. | tags;.. | level [| -word;..]
  S sentence_en | sentence_zh | function | grammar;.. | s/q/c/e | level | tags;.. | phrase;.. [| -word;..]
A trailing "-word;.." field drops words that match by spelling but are used in another sense.
The US phonetics come from tools/ipa.py (espeak-ng); PHONETIC_FIXES corrects the few words
where espeak reads a verb with noun stress or writes an assimilated "ŋ" a dictionary does not print.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

TERMS = {
    "grade8a": {"src": "g8a.txt", "prefix": "g8a", "semester": "上册"},
    "grade8b": {"src": "g8b.txt", "prefix": "g8b", "semester": "下册"},
}

# Communicative functions of the sentences: code -> (English, Chinese).
FUNCTIONS = {
    "giving_advice": ("Giving advice", "提建议"),
    "asking_for_advice": ("Asking for advice", "征求意见"),
    "asking_for_help": ("Asking for help", "请求帮助"),
    "making_requests": ("Making requests", "提出请求"),
    "making_suggestions": ("Making suggestions", "提出建议"),
    "giving_instructions": ("Giving instructions", "发出指令"),
    "encouraging": ("Encouraging others", "鼓励他人"),
    "expressing_opinions": ("Giving opinions", "表达观点"),
    "expressing_feelings": ("Expressing feelings", "表达情感"),
    "giving_information": ("Giving information", "提供信息"),
    "asking_for_information": ("Asking for information", "询问信息"),
    "describing_habits": ("Talking about habits", "谈论习惯"),
    "describing_places": ("Describing places", "描述地方"),
    "describing_people": ("Describing people", "描述人物"),
    "describing_things": ("Describing things", "描述事物"),
    "making_comparisons": ("Making comparisons", "比较"),
    "reporting_events": ("Reporting events", "报道事件"),
    "telling_stories": ("Telling a story", "讲述故事"),
    "talking_about_plans": ("Talking about plans", "谈论计划"),
    "talking_about_experiences": ("Talking about experiences", "谈论经历"),
    "talking_about_likes": ("Talking about likes and dislikes", "谈论好恶"),
    "talking_about_travel": ("Talking about travel", "谈论出行"),
    "asking_the_way": ("Asking the way", "问路"),
    "talking_about_the_weather": ("Talking about the weather", "谈论天气"),
    "seeing_a_doctor": ("Seeing a doctor", "看病就医"),
    "giving_warnings": ("Giving warnings", "提醒与警告"),
    "apologizing": ("Apologizing", "道歉"),
    "agreeing": ("Agreeing and disagreeing", "同意与反对"),
    "inviting": ("Making invitations", "邀请"),
    "cheering": ("Cheering someone on", "加油助威"),
    "making_predictions": ("Making predictions", "预测"),
}

PHONETIC_FIXES = {
    "increase": "ɪnˈkris",      # the verb; espeak gives the noun
    "include": "ɪnˈklud",
    "encourage": "ɪnˈkɝɪdʒ",
    "outdoor": "ˈaʊtˌdɔr",
}

SENTENCE_TYPES = {"s": "statement", "q": "question", "c": "command", "e": "exclamation"}

# Forms the regular rules below do not produce.
IRREGULAR = {
    "beat": ["beaten"], "throw": ["threw", "thrown"], "lie": ["lay", "lain", "lying"],
    "feed": ["fed"], "lend": ["lent"], "fight": ["fought"], "forgive": ["forgave", "forgiven"],
    "shake": ["shook", "shaken"], "hide": ["hid", "hidden"], "burn": ["burnt"],
    "smell": ["smelt"], "die": ["dying"], "quarrel": ["quarrelled", "quarrelling"],
    "tooth": ["teeth"], "hurt": [], "hit": [], "cost": [], "bite": ["bit", "bitten"],
    "mean": ["meant"], "spend": ["spent"], "teach": ["taught"], "catch": ["caught"],
    "fly": ["flew", "flown"], "rise": ["rose", "risen"], "fall": ["fell", "fallen"],
    "wolf": ["wolves"], "cycle": ["cycling"], "travel": ["travelled", "travelling"],
    "control": ["controlled", "controlling"], "prefer": ["preferred"],
    "forget": ["forgot", "forgotten"], "seek": ["sought"], "injure": ["injured"],
    "shout": [], "keep": ["kept"], "lose": ["lost"], "win": ["won"], "break": ["broke", "broken"],
    "drive": ["drove", "driven"], "ride": ["rode", "ridden"], "grow": ["grew", "grown"],
}

VOWELS = "aeiou"


def forms(word, pos):
    """The spellings of `word` an ordinary sentence may use, lower case."""
    w = word.lower()
    head, _, last = w.rpartition(" ")
    prefix = head + " " if head else ""
    out = {last}
    p = pos.split("/")[0].strip()
    if p in ("n.", "num."):
        out |= {last + "s", last + "es"}
        if last.endswith("y") and last[-2:-1] not in VOWELS:
            out.add(last[:-1] + "ies")
        if last.endswith("f"):
            out.add(last[:-1] + "ves")
        if last.endswith("fe"):
            out.add(last[:-2] + "ves")
    elif p == "v.":
        out |= {last + "s", last + "es", last + "ed", last + "ing"}
        if last.endswith("e"):
            out |= {last + "d", last[:-1] + "ing"}
        if last.endswith("y") and last[-2:-1] not in VOWELS:
            out |= {last[:-1] + "ies", last[:-1] + "ied"}
        if last.endswith("ie"):
            out.add(last[:-2] + "ying")
        if (len(last) >= 3 and last[-1] not in VOWELS + "wxy" and last[-2] in VOWELS
                and last[-3] not in VOWELS):
            out |= {last + last[-1] + "ed", last + last[-1] + "ing"}
    elif p == "adj.":
        out |= {last + "er", last + "est"}
        if last.endswith("e"):
            out |= {last + "r", last + "st"}
        if last.endswith("y") and last[-2:-1] not in VOWELS:
            out |= {last[:-1] + "ier", last[:-1] + "iest"}
        if (len(last) >= 3 and last[-1] not in VOWELS + "wxy" and last[-2] in VOWELS
                and last[-3] not in VOWELS):
            out |= {last + last[-1] + "er", last + last[-1] + "est"}
    out |= set(IRREGULAR.get(last, []))
    return {prefix + f for f in out}


def tokens(text):
    t = text.lower().replace("\u2019", "'")
    toks = re.findall(r"[a-z]+(?:[-'][a-z]+)*", t)
    return [re.sub(r"'s$", "", x) for x in toks]


def first_use(text, word, pos):
    """Token index where `text` first uses `word` in one of its forms, or -1."""
    toks = tokens(text)
    best = -1
    for f in forms(word, pos):
        fw = f.split(" ")
        for i in range(len(toks) - len(fw) + 1):
            if toks[i:i + len(fw)] == fw:
                if best < 0 or i < best:
                    best = i
                break
    return best


def split(line, n_min, n_max, where):
    parts = [p.strip() for p in line.split("|")]
    if not n_min <= len(parts) <= n_max:
        sys.exit(f"{where}: expected {n_min}..{n_max} fields, got {len(parts)}: {line}")
    return parts


def items(field):
    return [x.strip() for x in field.split(";") if x.strip()] if field else []


def parse(path):
    units, cur = [], None
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            line = raw.strip()
            where = f"{os.path.basename(path)}:{no}"
            if not line or line.startswith("#"):
                continue
            tag, rest = line[0], line[1:].strip()
            if tag == "@":
                code, title = split(rest[len("unit"):].strip(), 2, 2, where)
                cur = {"code": code, "title": title, "W": [], "P": [], "S": []}
                units.append(cur)
            elif tag in "WPS":
                n = {"W": (8, 8), "P": (9, 10), "S": (8, 9)}[tag]
                cur[tag].append((split(rest, n[0], n[1], where), where))
            else:
                sys.exit(f"{where}: unknown line: {line}")
    return units


def phonetics(words):
    sys.path.insert(0, os.path.join(ROOT, "tools"))
    import ipa  # tools/ipa.py
    us = ipa.transcribe(words, ipa.VOICES["us"])
    return {w: PHONETIC_FIXES.get(w, p) for w, p in zip(words, us)}


def build(term, cfg, problems):
    units = parse(os.path.join(HERE, cfg["src"]))
    sem = cfg["semester"]
    book = {"book_version": "新外研版英语", "publisher": "外语教学与研究出版社", "grade": 8,
            "semester": sem, "book_name": f"英语 八年级 {sem}"}
    note = "按八年级{}单元主题编写的同步{}（非教材原文）"
    pre = cfg["prefix"]

    words, phrases, sentences = [], [], []
    for order, u in enumerate(units, 1):
        unit_no = 0 if u["code"] == "st" else int(u["code"][1:])
        umem = {"unit_no": unit_no, "unit_title": u["title"], "unit_order": order}
        for i, (f, where) in enumerate(u["W"], 1):
            word, pos, zh, core, syn, defn, ex, exzh = f
            if not re.search(r"(?<![a-z])" + re.escape(word.lower()), ex.lower()):
                problems.append(f"{where}: example does not contain '{word}'")
            if not 2 <= len(core) <= 8:
                problems.append(f"{where}: core_sense_zh '{core}' not 2..8 characters")
            words.append({"id": f"{pre}_w{len(words) + 1:03d}", "word": word, "part_of_speech": pos,
                          "meaning_zh": zh, "phonetic": "",
                          "definition_en": defn, "example_en": ex, "example_zh": exzh,
                          "core_sense_zh": core, "synonyms": items(syn), "category_code": u["code"],
                          "word_order": i, "source_note": note.format(sem, "词汇"), **book, **umem})

    phon = phonetics([w["word"] for w in words])
    for w in words:
        w["phonetic"] = phon[w["word"]]

    def related(text, skip, where):
        found = []
        for w in words:
            if w["word"] in skip:
                continue
            at = first_use(text, w["word"], w["part_of_speech"])
            if at >= 0:
                found.append((at, w))
        for s in skip:
            if not any(w["word"] == s for w in words):
                problems.append(f"{where}: excluded '{s}' is not a word of the term")
        found.sort(key=lambda x: x[0])
        return [w["word"] for _, w in found], [w["id"] for _, w in found]

    for order, u in enumerate(units, 1):
        unit_no = 0 if u["code"] == "st" else int(u["code"][1:])
        umem = {"unit_no": unit_no, "unit_title": u["title"], "unit_order": order}
        for i, (f, where) in enumerate(u["P"], 1):
            phrase, norm, zh, ex, exzh, usage, gram, tags, level = f[:9]
            skip = items(f[9][1:]) if len(f) > 9 else []
            rw, rid = related(phrase, skip, where)
            if not rw:
                problems.append(f"{where}: phrase '{phrase}' uses none of the term's words")
            phrases.append({"id": f"{pre}_p{len(phrases) + 1:03d}", "phrase": phrase,
                            "normalized_phrase": norm, "meaning_zh": zh, "example_en": ex,
                            "example_zh": exzh, "usage_note_zh": usage, "related_words": rw,
                            "related_word_ids": rid, "grammar_points": items(gram),
                            "tags": items(tags), "difficulty_level": int(level),
                            "source_type": "textbook_phrase", "phrase_order": i,
                            "source_note": note.format(sem, "短语"), **book, **umem})

    phrase_ids = {p["phrase"]: p["id"] for p in phrases}
    for order, u in enumerate(units, 1):
        unit_no = 0 if u["code"] == "st" else int(u["code"][1:])
        umem = {"unit_no": unit_no, "unit_title": u["title"], "unit_order": order}
        for i, (f, where) in enumerate(u["S"], 1):
            en, zh, func, gram, typ, level, tags, rp = f[:8]
            skip = items(f[8][1:]) if len(f) > 8 else []
            if func not in FUNCTIONS:
                problems.append(f"{where}: unknown function '{func}'")
                continue
            rw, rid = related(en, skip, where)
            rps = items(rp)
            for p in rps:
                if p not in phrase_ids:
                    problems.append(f"{where}: related phrase '{p}' is not a phrase of the term")
            rps = [p for p in rps if p in phrase_ids]
            norm = re.sub(r"[.!?]+$", "", en.strip()).lower()
            sentences.append({"id": f"{pre}_s{len(sentences) + 1:03d}", "sentence_en": en,
                              "sentence_zh": zh, "normalized_sentence": norm,
                              "category_code": func, "category_en": FUNCTIONS[func][0],
                              "category_zh": FUNCTIONS[func][1], "related_words": rw,
                              "related_word_ids": rid, "related_phrases": rps,
                              "related_phrase_ids": [phrase_ids[p] for p in rps],
                              "grammar_points": items(gram), "sentence_type": SENTENCE_TYPES[typ],
                              "difficulty_level": int(level), "tags": items(tags),
                              "source_type": "textbook_sentence",
                              "source_note": note.format(sem, "句子"), "sentence_order": i,
                              **book, **umem})

    seen = {}
    for w in words:
        k = w["word"].lower()
        if k in seen:
            problems.append(f"{term}: word '{w['word']}' repeats ({seen[k]} and {w['id']})")
        seen[k] = w["id"]
    for kind, lst in (("phrase", phrases), ("sentence", sentences)):
        for e in lst:
            for key in ("related_words", "grammar_points", "tags", "synonyms"):
                for x in e.get(key, []):
                    if "," in x:
                        problems.append(f"{e['id']}: comma in {key} item '{x}'")
    for w in words:
        for x in w["synonyms"]:
            if "," in x:
                problems.append(f"{w['id']}: comma in synonym '{x}'")
    return units, words, phrases, sentences


def write(kind, term, key, entries):
    d = os.path.join(ROOT, "assets", kind, f"fltrp_{term}_{kind}_structured")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, f"fltrp_{term}_{kind}.json"), "w", encoding="utf-8") as f:
        json.dump({key: entries}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main(argv):
    check_only = "--check" in argv
    verbose = "-v" in argv
    failed = False
    for term, cfg in TERMS.items():
        if not os.path.exists(os.path.join(HERE, cfg["src"])):
            continue
        problems = []
        units, words, phrases, sentences = build(term, cfg, problems)
        used = {w for e in phrases + sentences for w in e["related_words"]}
        unused = [w["word"] for w in words if w["word"] not in used]
        share = 1 - len(unused) / max(1, len(words))
        print(f"{term}: {len(words)} words in {len(units)} units "
              f"({', '.join(str(len(u['W'])) for u in units)}), {len(phrases)} phrases, "
              f"{len(sentences)} sentences, {share:.0%} of the words linked")
        if verbose:
            print("  not linked:", ", ".join(unused))
            for e in phrases + sentences:
                print(f"  {e['id']}: {e.get('phrase') or e.get('sentence_en')} -> "
                      f"{'; '.join(e['related_words'])}")
        for p in problems:
            print("  " + p)
        failed |= bool(problems)
        if not check_only:
            write("words", term, "words", words)
            write("phrases", term, "phrases", phrases)
            write("sentences", term, "sentences", sentences)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
