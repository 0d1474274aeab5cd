#!/usr/bin/env python3
"""Builds the grade-7 term packs (words, phrases, sentences) from the hand-written unit
sheets next to this script.

  python3 tools/textbook_grade7/build.py grade7a grade7b

A sheet (KEY.txt) is plain text, one entry a line, fields split by "|":

  term grade7a / grade 7 / semester 上册 / book_name ... / id_prefix g7a / note_theme 七年级上册
  unit st 0 Welcome to Junior High          unit code, unit_no, English title
  W word | pos | meaning_zh | definition_en | example_en | example_zh | core_sense_zh | syn;syn
  P phrase | normalized | meaning_zh | example_en | example_zh | usage_note_zh | grammar;.. | tag;.. | level [| links]
  S sentence_en | sentence_zh | function | grammar;.. | type | level | tag;.. [| links]

The words a phrase or sentence uses, and the phrases a sentence uses, are found by matching
the text (with the usual inflections), so that the links cannot drift from the wording.
"links" corrects the matcher: "+word" adds a word, "-word" drops a false match (e.g. the
month "May"), "+p:phrase" / "-p:phrase" do the same for phrases.

Ids are given in file order, so entries are only ever appended to a unit's end once a pack
has shipped. The US phonetics are filled afterwards by tools/ipa.py.
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

BOOK = {"book_version": "新外研版英语", "publisher": "外语教学与研究出版社"}

# Communicative functions of the sentences: code -> (English, Chinese).
FUNCTIONS = {
    "greeting": ("Greetings", "问候"),
    "introduction": ("Introducing people", "介绍"),
    "classroom": ("Classroom language", "课堂用语"),
    "asking_info": ("Asking for information", "询问信息"),
    "describing": ("Describing people and things", "描述人和事物"),
    "likes": ("Likes and dislikes", "谈论喜好"),
    "ability": ("Talking about abilities", "谈论能力"),
    "family": ("Talking about family", "谈论家庭"),
    "time": ("Telling the time", "谈论时间"),
    "date": ("Talking about dates", "谈论日期"),
    "invitation": ("Invitations", "邀请"),
    "suggestion": ("Making suggestions", "提建议"),
    "routine": ("Daily routines", "日常活动"),
    "thanks": ("Thanks", "致谢"),
    "apology": ("Apologies", "道歉"),
    "request": ("Making requests", "请求"),
    "asking_way": ("Asking the way", "问路"),
    "shopping": ("Shopping", "购物"),
    "ordering_food": ("Ordering food", "点餐"),
    "weather": ("Talking about the weather", "谈论天气"),
    "past_events": ("Talking about the past", "谈论过去的事"),
    "plans": ("Talking about plans", "谈论计划"),
    "comparing": ("Comparing", "比较"),
    "advice": ("Giving advice", "提建议与忠告"),
    "feelings": ("Expressing feelings", "表达感受"),
    "wishes": ("Good wishes", "祝愿"),
    "rules": ("Rules", "谈论规则"),
    "present_actions": ("Talking about what is happening", "谈论正在发生的事"),
}

# espeak reads these wrongly in isolation (letters as a word, the adjective "live", ...).
PHONETIC_FIXES = {"PE": "ˌpiˈi", "live": "lɪv", "welcome": "ˈwɛlkəm", "mooncake": "ˈmunkeɪk",
                  "autumn": "ˈɔtəm", "T-shirt": "ˈtiʃɝt", "yuan": "juˈɑn", "beautiful": "ˈbjutɪfəl"}

SENTENCE_TYPES = {"s": "statement", "q": "question", "c": "command", "e": "exclamation"}

IRREGULAR = {
    "be": "am is are was were been being", "go": "went gone goes", "do": "did done does",
    "have": "has had", "make": "made", "take": "took taken", "get": "got gotten",
    "come": "came", "see": "saw seen", "eat": "ate eaten", "drink": "drank drunk",
    "sing": "sang sung", "swim": "swam swum swimming", "run": "ran running",
    "write": "wrote written", "buy": "bought", "bring": "brought", "think": "thought",
    "teach": "taught", "catch": "caught", "feel": "felt", "leave": "left", "meet": "met",
    "sit": "sat sitting", "stand": "stood", "tell": "told", "say": "said", "find": "found",
    "give": "gave given", "know": "knew known", "fly": "flew flown flies", "grow": "grew grown",
    "draw": "drew drawn", "wear": "wore worn", "win": "won winning", "lose": "lost",
    "begin": "began begun beginning", "speak": "spoke spoken", "ride": "rode ridden",
    "wake": "woke woken", "put": "putting", "cut": "cutting", "let": "letting",
    "sleep": "slept", "keep": "kept", "spend": "spent", "send": "sent", "build": "built",
    "hear": "heard", "hold": "held", "fall": "fell fallen", "become": "became",
    "forget": "forgot forgotten", "understand": "understood", "child": "children",
    "man": "men", "woman": "women", "foot": "feet", "tooth": "teeth", "mouse": "mice",
    "good": "better best", "bad": "worse worst",
    "little": "less least", "snowman": "snowmen", "travel": "travelled travelling traveled traveling", "sell": "sold", "pay": "paid", "lie": "lay lying", "die": "died dying",
    "shop": "shopping shopped", "stop": "stopping stopped", "plan": "planning planned",
    "sheep": "", "fish": "fishes", "leaf": "leaves", "knife": "knives", "wife": "wives",
    "life": "lives", "shelf": "shelves", "thief": "thieves", "wolf": "wolves",
    "hit": "hitting", "forgive": "forgave forgiven", "choose": "chose chosen", "steal": "stole stolen",
    "feed": "fed", "light": "lit", "mean": "meant", "lend": "lent", "drive": "drove driven",
    "throw": "threw thrown", "blow": "blew blown", "shine": "shone", "hurt": "hurting",
    "fit": "fitting fitted", "swing": "swung", "dig": "dug digging", "hide": "hid hidden",
    "bite": "bit bitten", "shake": "shook shaken", "break": "broke broken", "wash": "washes",
}

VOWELS = "aeiou"
PLACEHOLDERS = {"sb", "sth", "sb's", "one's", "somebody", "something", "doing", "do", "..."}
POSSESSIVES = "my your his her its our their"


def forms(token, pos):
    """The spellings a single word takes in running text."""
    t = token.lower()
    out = {t, t + "'s", t + "s'"}
    if t in IRREGULAR:
        out.update(IRREGULAR[t].split())
    pos = pos.replace(" ", "")
    kinds = set(re.findall(r"[a-z]+\.", pos))
    inflects = kinds & {"n.", "v.", "adj.", "adv."}
    if not inflects or len(t) < 2:
        return out
    cons_y = t.endswith("y") and len(t) > 1 and t[-2] not in VOWELS
    if kinds & {"n.", "v."}:
        out.add(t + "s")
        if re.search(r"(s|x|z|ch|sh|o)$", t):
            out.add(t + "es")
        if cons_y:
            out.add(t[:-1] + "ies")
    if "v." in kinds:
        out.update({t + "ed", t + "ing"})
        if t.endswith("e"):
            out.update({t + "d", t[:-1] + "ing"})
        if cons_y:
            out.add(t[:-1] + "ied")
        if re.search(r"[^aeiou][aeiou][bdgmnprt]$", t) and len(t) <= 4:
            out.update({t + t[-1] + "ed", t + t[-1] + "ing"})
    if "adj." in kinds and len(t) <= 7:
        out.update({t + "er", t + "est"})
        if t.endswith("e"):
            out.update({t + "r", t + "st"})
        if cons_y:
            out.update({t[:-1] + "ier", t[:-1] + "iest"})
        if re.search(r"[^aeiou][aeiou][bdgmnpt]$", t):
            out.update({t + t[-1] + "er", t + t[-1] + "est"})
    return out


def tokens(text):
    """Lower-case word tokens; hyphens and apostrophes stay inside words."""
    return re.findall(r"[a-z0-9]+(?:['’-][a-z0-9]+)*", text.lower().replace("’", "'"))


class Term:
    def __init__(self, key):
        self.key = key
        self.meta = {}
        self.units = []  # dicts: code, no, title, words, phrases, sentences
        path = os.path.join(HERE, key + ".txt")
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                try:
                    self._line(line)
                except Exception as e:  # name the line: the sheets are long
                    raise SystemExit(f"{path}:{lineno}: {e}\n  {line}")

    def _line(self, line):
        head, _, rest = line.partition(" ")
        if head in ("term", "grade", "semester", "book_name", "id_prefix", "note_theme", "after"):
            self.meta[head] = rest.strip()
            return
        if head == "unit":
            code, no, title = rest.split(" ", 2)
            self.units.append({"code": code, "no": int(no), "title": title.strip(),
                               "words": [], "phrases": [], "sentences": []})
            return
        fields = [f.strip() for f in rest.split("|")]
        unit = self.units[-1]
        if head == "W":
            if len(fields) != 8:
                raise ValueError(f"word needs 8 fields, has {len(fields)}")
            unit["words"].append(fields)
        elif head == "P":
            if len(fields) not in (9, 10):
                raise ValueError(f"phrase needs 9 or 10 fields, has {len(fields)}")
            unit["phrases"].append(fields)
        elif head == "S":
            if len(fields) not in (7, 8):
                raise ValueError(f"sentence needs 7 or 8 fields, has {len(fields)}")
            unit["sentences"].append(fields)
        else:
            raise ValueError("unknown line kind " + head)


def split_list(text):
    items = [s.strip() for s in text.split(";")] if text.strip() else []
    for s in items:
        if "," in s or not s:
            raise ValueError(f"bad list item {s!r}")
    return items


class Matcher:
    """Finds the term's words and phrases in a piece of English."""

    def __init__(self, words):
        self.single = {}  # form -> list of word texts
        self.multi = []   # (token tuple alternatives, word text)
        for w in words:
            text, pos = w["word"], w["part_of_speech"]
            parts = tokens(text)
            if len(parts) == 1:
                for f in forms(parts[0], pos):
                    self.single.setdefault(f, []).append(text)
            else:
                # Inflect the last part of a compound ("dining halls", "table tennis").
                last = forms(parts[-1], "n.")
                self.multi.append((parts[:-1], last, text))
        self.exact = {w["word"].lower(): w["word"] for w in words}

    def words_in(self, text, order_of):
        toks = tokens(text)
        found = []
        covered = set()
        for head, last, word in self.multi:
            n = len(head) + 1
            for i in range(len(toks) - n + 1):
                if toks[i:i + n - 1] == head and toks[i + n - 1] in last:
                    found.append((i, word))
                    covered.update(range(i, i + n))
        for i, t in enumerate(toks):
            if i in covered or t in PLACEHOLDERS and t not in self.exact:
                continue
            if t in self.exact:  # "singer" is its own word, not "sing" + er
                found.append((i, self.exact[t]))
            elif t in self.single:
                for w in self.single[t]:
                    found.append((i, w))
        out = []
        for _, w in sorted(found, key=lambda x: (x[0], order_of[x[1]])):
            if w not in out:
                out.append(w)
        return out


def phrase_pattern(normalized, pos_of):
    """A regex over a lower-cased, single-spaced sentence for a dictionary-form phrase."""
    parts = []
    for i, tok in enumerate(normalized.lower().split()):
        if tok in ("sb", "sth", "somebody", "something", "sb/sth", "..."):
            parts.append(r"(?:[a-z0-9'-]+ ){0,3}?[a-z0-9'-]+")
        elif tok in ("sb's", "one's"):
            parts.append(r"(?:" + "|".join(POSSESSIVES.split()) + r"|[a-z]+'s)")
        elif tok == "doing":
            parts.append(r"[a-z]+ing")
        elif "/" in tok:
            alts = set()
            for a in tok.split("/"):
                alts |= forms(a, "v. n.")
            parts.append("(?:" + "|".join(sorted(map(re.escape, alts), key=len, reverse=True)) + ")")
        else:
            pos = "v. n. adj." if i == 0 else pos_of.get(tok, "n.")
            alts = forms(tok, pos) if i == 0 or pos_of.get(tok) else {tok}
            parts.append("(?:" + "|".join(sorted(map(re.escape, alts), key=len, reverse=True)) + ")")
    return re.compile(r"(?<![a-z0-9'-])" + " ".join(parts) + r"(?![a-z0-9'-])")


def apply_links(found, links, kind, known):
    for item in split_list(links):
        is_phrase = item[1:].startswith("p:")
        if is_phrase != (kind == "phrase"):
            continue
        name = item[3:] if is_phrase else item[1:]
        if name not in known:
            raise ValueError(f"link to unknown {kind} {name!r}")
        if item[0] == "+" and name not in found:
            found.append(name)
        elif item[0] == "-":
            if name not in found:
                raise ValueError(f"{name!r} was not matched, nothing to drop")
            found.remove(name)
    return found


def build(key):
    term = Term(key)
    m = term.meta
    prefix = m["id_prefix"]
    book = dict(BOOK, grade=int(m["grade"]), semester=m["semester"], book_name=m["book_name"])

    def unit_members(u, order):
        return dict(book, unit_no=u["no"], unit_title=u["title"], unit_order=order)

    words, phrases, sentences = [], [], []
    seen = {}
    for order, u in enumerate(term.units, 1):
        for n, f in enumerate(u["words"], 1):
            word = f[0]
            if word.lower() in seen:
                raise SystemExit(f"{key}: {word!r} twice (units {seen[word.lower()]} and {u['code']})")
            seen[word.lower()] = u["code"]
            if len(f[6]) < 2 or len(f[6]) > 8:
                raise SystemExit(f"{key}: core sense of {word!r} should be 2-8 characters")
            words.append(dict(
                id=f"{prefix}_w{len(words) + 1:03d}", word=word, part_of_speech=f[1],
                meaning_zh=f[2], phonetic="", definition_en=f[3], example_en=f[4],
                example_zh=f[5], core_sense_zh=f[6], synonyms=split_list(f[7]),
                category_code=u["code"], word_order=n,
                source_note=f"按{m['note_theme']}单元主题编写的同步词汇（非教材原文）",
                **unit_members(u, order)))
    # A word taught in an earlier term is not taught again.
    for earlier in m.get("after", "").split():
        with open(os.path.join(HERE, earlier + ".txt"), encoding="utf-8") as fh:
            taught = {line.split("|")[0][2:].strip().lower() for line in fh if line.startswith("W ")}
        again = [w["word"] for w in words if w["word"].lower() in taught]
        if again:
            raise SystemExit(f"{key}: already taught in {earlier}: {', '.join(again)}")
    order_of = {w["word"]: i for i, w in enumerate(words)}
    id_of = {w["word"]: w["id"] for w in words}
    pos_of = {w["word"].lower(): w["part_of_speech"] for w in words}
    matcher = Matcher(words)

    for order, u in enumerate(term.units, 1):
        for n, f in enumerate(u["phrases"], 1):
            rel = matcher.words_in(f[0], order_of)
            if len(f) == 10:
                rel = apply_links(rel, f[9], "word", order_of)
            if not rel:
                raise SystemExit(f"{key}: phrase {f[0]!r} uses none of the term's words")
            phrases.append(dict(
                id=f"{prefix}_p{len(phrases) + 1:03d}", phrase=f[0], normalized_phrase=f[1].lower(),
                meaning_zh=f[2], example_en=f[3], example_zh=f[4], usage_note_zh=f[5],
                related_words=rel, related_word_ids=[id_of[w] for w in rel],
                grammar_points=split_list(f[6]), tags=split_list(f[7]), difficulty_level=int(f[8]),
                source_type="textbook_phrase",
                source_note=f"按{m['note_theme']}单元主题编写的同步短语（非教材原文）",
                phrase_order=n, **unit_members(u, order)))
    phrase_id = {p["phrase"]: p["id"] for p in phrases}
    phrase_order = {p["phrase"]: i for i, p in enumerate(phrases)}
    patterns = [(p["phrase"], phrase_pattern(p["normalized_phrase"], pos_of)) for p in phrases]

    for order, u in enumerate(term.units, 1):
        for n, f in enumerate(u["sentences"], 1):
            en = f[0]
            rel = matcher.words_in(en, order_of)
            flat = " ".join(tokens(en))
            rel_p = [name for name, pat in patterns if pat.search(flat)]
            if len(f) == 8:
                rel = apply_links(rel, f[7], "word", order_of)
                rel_p = apply_links(rel_p, f[7], "phrase", phrase_order)
            rel_p.sort(key=phrase_order.get)
            if f[2] not in FUNCTIONS:
                raise SystemExit(f"{key}: unknown function {f[2]!r}")
            fn_en, fn_zh = FUNCTIONS[f[2]]
            sentences.append(dict(
                id=f"{prefix}_s{len(sentences) + 1:03d}", sentence_en=en, sentence_zh=f[1],
                normalized_sentence=re.sub(r"[.!?。！？]+$", "", en.strip()).lower(),
                category_code=f[2], category_en=fn_en, category_zh=fn_zh,
                related_words=rel, related_word_ids=[id_of[w] for w in rel],
                related_phrases=rel_p, related_phrase_ids=[phrase_id[p] for p in rel_p],
                grammar_points=split_list(f[3]), sentence_type=SENTENCE_TYPES[f[4]],
                difficulty_level=int(f[5]), tags=split_list(f[6]), source_type="textbook_sentence",
                source_note=f"按{m['note_theme']}单元主题编写的同步例句（非教材原文）",
                sentence_order=n, **unit_members(u, order)))

    for w in words:
        if w["word"].lower() not in tokens(w["example_en"]) and not any(
                t in forms(w["word"], w["part_of_speech"]) for t in tokens(w["example_en"])) \
                and w["word"].lower() not in w["example_en"].lower():
            print(f"  note: example of {w['id']} {w['word']!r} may not contain it", file=sys.stderr)

    out = {}
    for kind, items in (("words", words), ("phrases", phrases), ("sentences", sentences)):
        d = os.path.join(ROOT, "assets", kind, f"fltrp_{key}_{kind}_structured")
        os.makedirs(d, exist_ok=True)
        path = os.path.join(d, f"fltrp_{key}_{kind}.json")
        with open(path, "w", encoding="utf-8") as fh:
            json.dump({kind: items}, fh, ensure_ascii=False, indent=1)
            fh.write("\n")
        out[kind] = path
    ipa = os.path.join(ROOT, "tools", "ipa.py")
    if os.path.exists(ipa) and "--no-ipa" not in sys.argv:
        subprocess.run([sys.executable, ipa, "textbook", out["words"]], check=True)
        with open(out["words"], encoding="utf-8") as fh:
            doc = json.load(fh)
        for w in doc["words"]:
            w["phonetic"] = PHONETIC_FIXES.get(w["word"], w["phonetic"])
        with open(out["words"], "w", encoding="utf-8") as fh:
            json.dump(doc, fh, ensure_ascii=False, indent=1)
            fh.write("\n")

    used = {w for e in phrases + sentences for w in e["related_words"]}
    unused = [w["word"] for w in words if w["word"] not in used]
    units = len(term.units)
    print(f"{key}: {len(words)} words in {units} units, {len(phrases)} phrases, "
          f"{len(sentences)} sentences, {100 * (1 - len(unused) / len(words)):.0f}% of words linked")
    if "-v" in sys.argv:
        print("  not linked: " + ", ".join(unused))
        for u in term.units:
            print(f"  {u['code']}: {len(u['words'])} words, {len(u['phrases'])} phrases, "
                  f"{len(u['sentences'])} sentences")
    return words, phrases, sentences


def main(argv):
    keys = [a for a in argv if not a.startswith("-")]
    if not keys:
        print(__doc__)
        return 2
    for key in keys:
        build(key)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
