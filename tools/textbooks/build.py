#!/usr/bin/env python3
"""Builds the textbook term packs (words, phrases, sentences) from the sheets next to this script.

  python3 tools/textbooks/build.py [--check] [TERM ...]

TERM is one of grade7a, grade7b ... grade9b; all six by default. --check writes nothing; it
fails when a sheet has an error or a file on disk is not what the sheet makes. The phonetics
come from tools/ipa.py, so espeak-ng must be installed: "phonetic" is American, "phonetic_uk"
British, both following the reviewed heteronyms.tsv and pronunciations.tsv next to this script
(see ipa.py for their layout).

A sheet (TERM.txt) has one entry a line, fields split by "|", lists by ";":

  @function CODE | English | Chinese          a function the term's sentences may name
  @unit CODE | English title                  st is the starter unit (number 0), uN is unit N
  W word | pos | meaning_zh | core_sense_zh | synonyms | definition_en | example_en | example_zh
  P phrase | normalized | meaning_zh | example_en | example_zh | usage_note_zh | grammar | tags
    | level [| links]
  S sentence_en | sentence_zh | function | grammar | s/q/c/e | level | tags | phrases [| links]

The words a phrase or sentence uses are found in its text, with the usual inflections, so the
links cannot drift from the wording. "links" corrects the finder: "-word" drops a word that
matches by spelling only (the direction "left" is not "leave"), "+word" adds one the spelling
cannot show ("I'd" for "would"). A sentence names the phrases it uses.

Learners' progress hangs on the ids. ids/TERM.tsv pins each entry's id to its place (unit,
kind, number in the unit); an entry without a pinned id gets the kind's next free number, and
building writes it into the table. So: add entries only at the end of a unit's words, phrases
or sentences, never reorder or delete lines, and commit the table with the sheet.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import ipa  # noqa: E402  (tools/ipa.py)

# In teaching order: a word is taught once, in the first term that has it.
TERMS = ["grade7a", "grade7b", "grade8a", "grade8b", "grade9a", "grade9b"]
KINDS = ("words", "phrases", "sentences")

BOOK = {"book_version": "新外研版英语", "publisher": "外语教学与研究出版社"}
GRADE_ZH = {"7": "七年级", "8": "八年级", "9": "九年级"}
SEMESTER_ZH = {"a": "上册", "b": "下册"}
SENTENCE_TYPES = {"s": "statement", "q": "question", "c": "command", "e": "exclamation"}
FIELDS = {"W": (8, 8), "P": (9, 10), "S": (8, 9)}

# Kept as the files shipped: grade 7's sentence notes say 例句, and the grades listed in
# ORDER_BEFORE_NOTE put the entry's place in its unit (word_order ...) ahead of source_note.
NOTE_NOUN = {"words": "词汇", "phrases": "短语", "sentences": "句子"}
SENTENCE_NOUN_OF_GRADE = {"7": "例句"}
ORDER_BEFORE_NOTE = {"words": "789", "phrases": "8", "sentences": ""}

# Forms the spelling rules in forms() do not make.
IRREGULAR = {
    "be": "am is are was were been", "go": "went gone", "do": "did done", "have": "has had",
    "make": "made", "take": "took taken", "get": "got gotten", "come": "came", "see": "saw seen",
    "eat": "ate eaten", "drink": "drank drunk", "sing": "sang sung", "swim": "swam swum",
    "run": "ran", "write": "wrote written", "buy": "bought", "bring": "brought",
    "think": "thought", "teach": "taught", "catch": "caught", "feel": "felt", "leave": "left",
    "meet": "met", "sit": "sat", "stand": "stood", "tell": "told", "say": "said",
    "find": "found", "give": "gave given", "know": "knew known", "fly": "flew flown",
    "grow": "grew grown", "draw": "drew drawn", "wear": "wore worn", "win": "won",
    "lose": "lost", "begin": "began begun beginning", "speak": "spoke spoken",
    "ride": "rode ridden", "wake": "woke woken", "sleep": "slept", "keep": "kept",
    "spend": "spent", "send": "sent", "build": "built", "hear": "heard", "hold": "held",
    "fall": "fell fallen", "become": "became", "forget": "forgot forgotten",
    "understand": "understood", "sell": "sold", "pay": "paid", "lie": "lay lain lying",
    "die": "dying", "forgive": "forgave forgiven", "choose": "chose chosen",
    "steal": "stole stolen", "feed": "fed", "light": "lit", "mean": "meant", "lend": "lent",
    "drive": "drove driven", "throw": "threw thrown", "blow": "blew blown", "shine": "shone",
    "swing": "swung", "dig": "dug", "hide": "hid hidden", "bite": "bit bitten",
    "shake": "shook shaken", "break": "broke broken", "beat": "beaten", "fight": "fought",
    "burn": "burnt", "smell": "smelt", "rise": "rose risen", "seek": "sought", "sweep": "swept",
    "bleed": "bled", "deal": "dealt", "forbid": "forbade forbidden forbidding",
    "prove": "proven", "overcome": "overcame", "upset": "upsetting",
    "travel": "travelled travelling", "quarrel": "quarrelled quarrelling",
    "control": "controlled controlling", "prefer": "preferred preferring",
    "regret": "regretted regretting", "panic": "panicked panicking",
    "lead": "led", "hang": "hung", "ring": "rang rung", "admit": "admitted admitting",
    "occur": "occurred occurring",
    "child": "children", "man": "men", "woman": "women", "snowman": "snowmen", "foot": "feet",
    "tooth": "teeth", "mouse": "mice", "leaf": "leaves", "knife": "knives", "wife": "wives",
    "life": "lives", "shelf": "shelves", "thief": "thieves", "wolf": "wolves",
    "good": "better best", "bad": "worse worst", "little": "less least",
}

# Stand-ins in a dictionary-form phrase ("encourage sb to do sth"), not uses of a word.
PLACEHOLDERS = {"sb", "sth", "sb's", "one's", "somebody", "something", "do", "doing"}


class SheetError(Exception):
    pass


# ---- reading a sheet ------------------------------------------------------------------------

def sheet_path(term):
    return os.path.join(HERE, term + ".txt")


def split_list(field):
    """A ";" list; an item with a comma would split again where the app joins lists with commas."""
    items = [s.strip() for s in field.split(";")] if field.strip() else []
    for item in items:
        if not item or "," in item:
            raise SheetError(f"bad list item {item!r}")
    return items


def read_sheet(term):
    """The sheet's functions, and its units with their W/P/S lines as (fields, "file:line")."""
    path = sheet_path(term)
    functions, units = {}, []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{os.path.relpath(path, ROOT)}:{lineno}"
            kind, _, rest = line.partition(" ")
            fields = [s.strip() for s in rest.split("|")]
            if kind == "@function" and len(fields) == 3:
                functions[fields[0]] = (fields[1], fields[2])
            elif kind == "@unit" and len(fields) == 2:
                units.append(new_unit(fields[0], fields[1], len(units) + 1, where))
            elif kind in FIELDS and units:
                low, high = FIELDS[kind]
                if not low <= len(fields) <= high:
                    raise SheetError(f"{where}: {kind} line has {len(fields)} fields, "
                                     f"not {low}..{high}")
                units[-1][kind].append((fields, where))
            else:
                raise SheetError(f"{where}: cannot read this line")
    return functions, units


def new_unit(code, title, order, where):
    if not re.fullmatch(r"st|u[1-9][0-9]*", code):
        raise SheetError(f"{where}: unit code {code!r} is neither st nor uN")
    return {"code": code, "no": 0 if code == "st" else int(code[1:]), "title": title,
            "order": order, "W": [], "P": [], "S": []}


# ---- finding the term's words in a text -----------------------------------------------------

def tokens(text):
    """Lower-case words; hyphens and apostrophes stay inside one (T-shirt, I'd, Xi'an)."""
    return re.findall(r"[a-z0-9]+(?:['-][a-z0-9]+)*", text.lower().replace("’", "'"))


def forms(word, pos):
    """The spellings a one-token word takes in running text, by its parts of speech."""
    w = word.lower()
    out = {w, w + "'s", w + "s'"} | set(IRREGULAR.get(w, "").split())
    if len(w) < 2:
        return out
    kinds = set(re.findall(r"[a-z]+\.", pos.replace(" ", "")))
    consonant_y = w.endswith("y") and w[-2] not in "aeiou"
    if kinds & {"n.", "num.", "v."}:  # num.: "millions of"
        out.add(w + "s")
        if re.search(r"(s|x|z|ch|sh|o)$", w):
            out.add(w + "es")
        if consonant_y:
            out.add(w[:-1] + "ies")
    if "v." in kinds:
        out |= {w + "ed", w + "ing"}
        if w.endswith("e"):
            out |= {w + "d", w[:-1] + "ing"}
        if consonant_y:
            out.add(w[:-1] + "ied")
        if len(w) <= 4 and re.search(r"[^aeiou][aeiou][bdgmnprt]$", w):  # stop, stopped
            out |= {w + w[-1] + "ed", w + w[-1] + "ing"}
    if "adj." in kinds and len(w) <= 7:  # longer adjectives take more / most
        out |= {w + "er", w + "est"}
        if w.endswith("e"):
            out |= {w + "r", w + "st"}
        if consonant_y:
            out |= {w[:-1] + "ier", w[:-1] + "iest"}
        if re.search(r"[^aeiou][aeiou][bdgmnpt]$", w):  # big, bigger
            out |= {w + w[-1] + "er", w + w[-1] + "est"}
    return out


class WordFinder:
    """Finds a term's words in a text, in the order the text uses them."""

    def __init__(self, words):
        self.rank = {w["word"]: i for i, w in enumerate(words)}
        self.exact = {w["word"].lower(): w["word"] for w in words}
        self.by_form = {}    # token -> words it can be a form of
        self.compounds = []  # (leading tokens, forms of the last token, word)
        for w in words:
            parts = tokens(w["word"])
            if len(parts) == 1:
                for form in forms(parts[0], w["part_of_speech"]):
                    self.by_form.setdefault(form, []).append(w["word"])
            else:  # only the last part inflects: "dining halls", "table tennis"
                self.compounds.append((parts[:-1], forms(parts[-1], "n."), w["word"]))

    def find(self, text):
        toks = tokens(text)
        hits, covered = [], set()
        for lead, last_forms, word in self.compounds:
            n = len(lead)
            for i in range(len(toks) - n):
                if toks[i:i + n] == lead and toks[i + n] in last_forms:
                    hits.append((i, word))
                    covered.update(range(i, i + n + 1))
        for i, tok in enumerate(toks):
            if i in covered:
                continue
            if tok in self.exact:  # "singer" is a word of its own, not "sing" + -er
                hits.append((i, self.exact[tok]))
            elif tok not in PLACEHOLDERS:
                hits.extend((i, word) for word in self.by_form.get(tok, []))
        hits.sort(key=lambda hit: (hit[0], self.rank[hit[1]]))
        return list(dict.fromkeys(word for _, word in hits))


def apply_links(found, links, known):
    """Corrects the words found in a text by a "+word;-word" field."""
    for item in split_list(links):
        sign, word = item[:1], item[1:]
        if word not in known:
            raise SheetError(f"link {item!r} does not resolve: {word!r} is not a word of the term")
        if sign == "-" and word in found:
            found.remove(word)
        elif sign == "+" and word not in found:
            found.append(word)
        else:
            raise SheetError(f"link {item!r} does not resolve: {word!r} is "
                             + ("already found" if sign == "+" else "not found" if sign == "-"
                                else "not marked + or -"))
    return found


# ---- building the entries -------------------------------------------------------------------

class Pack:
    """One term's words, phrases and sentences, built line by line from its sheet."""

    def __init__(self, name, functions):
        self.grade = name[len("grade"):-1]
        self.prefix = "g" + name[len("grade"):]
        semester = SEMESTER_ZH[name[-1]]
        self.book = dict(BOOK, grade=int(self.grade), semester=semester,
                         book_name=f"英语 {GRADE_ZH[self.grade]} {semester}")
        self.theme = GRADE_ZH[self.grade] + semester
        self.functions = functions
        self.lists = {kind: [] for kind in KINDS}
        self.word_id, self.phrase_id, self.phrase_words = {}, {}, {}
        self.finder = None  # made once all the words are in
        self.ids = read_ids(name)
        self.new_ids = []   # places given an id in this build, to pin in the table

    def add_lines(self, units, letter, add):
        """Calls add(unit, n_in_unit, fields) for each line of a kind; returns the problems."""
        problems = []
        for unit in units:
            for n, (fields, where) in enumerate(unit[letter], 1):
                try:
                    add(unit, n, fields)
                except (SheetError, ValueError) as e:
                    problems.append(f"{where}: {e}")
        return problems

    def new_id(self, kind, unit, n):
        place = (unit["code"], kind[0].upper(), n)
        if place not in self.ids:
            taken = [int(i[len(self.prefix) + 2:]) for (_, k, _), i in self.ids.items() if k == place[1]]
            self.ids[place] = f"{self.prefix}_{kind[0]}{max(taken, default=0) + 1:03d}"
            self.new_ids.append(place)
        return self.ids[place]

    def ending(self, kind, unit, n):
        """The members every entry ends with: source note, place in the unit, book, unit."""
        noun = NOTE_NOUN[kind]
        if kind == "sentences":
            noun = SENTENCE_NOUN_OF_GRADE.get(self.grade, noun)
        note = ("source_note", f"按{self.theme}单元主题编写的同步{noun}（非教材原文）")
        place = (kind[:-1] + "_order", n)
        first, second = (place, note) if self.grade in ORDER_BEFORE_NOTE[kind] else (note, place)
        return dict([first, second], **self.book,
                    unit_no=unit["no"], unit_title=unit["title"], unit_order=unit["order"])

    def related_words(self, fields, links_at):
        found = self.finder.find(fields[0])
        if len(fields) > links_at:
            found = apply_links(found, fields[links_at], self.word_id)
        return found

    def add_word(self, unit, n, f):
        word, pos, meaning, core, synonyms, definition, example_en, example_zh = f
        if not 2 <= len(core) <= 8:
            raise SheetError(f"core sense {core!r} is not 2..8 characters")
        entry = dict(id=self.new_id("words", unit, n), word=word, part_of_speech=pos, meaning_zh=meaning,
                     phonetic="", phonetic_uk="", definition_en=definition, example_en=example_en,
                     example_zh=example_zh, core_sense_zh=core, synonyms=split_list(synonyms),
                     category_code=unit["code"], **self.ending("words", unit, n))
        self.word_id.setdefault(word, entry["id"])
        self.lists["words"].append(entry)

    def add_phrase(self, unit, n, f):
        phrase, normalized, meaning, example_en, example_zh, usage, grammar, tags, level = f[:9]
        if phrase in self.phrase_id:
            raise SheetError(f"phrase {phrase!r} repeats {self.phrase_id[phrase]}")
        related = self.related_words(f, 9)
        if not related:
            raise SheetError(f"phrase {phrase!r} uses none of the term's words")
        entry = dict(id=self.new_id("phrases", unit, n), phrase=phrase, normalized_phrase=normalized,
                     meaning_zh=meaning, example_en=example_en, example_zh=example_zh,
                     usage_note_zh=usage, related_words=related,
                     related_word_ids=[self.word_id[w] for w in related],
                     grammar_points=split_list(grammar), tags=split_list(tags),
                     difficulty_level=int(level), source_type="textbook_phrase",
                     **self.ending("phrases", unit, n))
        self.phrase_id[phrase] = entry["id"]
        self.phrase_words[phrase] = related
        self.lists["phrases"].append(entry)

    def add_sentence(self, unit, n, f):
        english, chinese, function, grammar, kind, level, tags, phrases = f[:8]
        if function not in self.functions:
            raise SheetError(f"function {function!r} is not declared with @function")
        if kind not in SENTENCE_TYPES:
            raise SheetError(f"sentence type {kind!r} is not one of {'/'.join(SENTENCE_TYPES)}")
        related = self.related_words(f, 8)
        phrases = split_list(phrases)
        for p in phrases:
            if p not in self.phrase_id:
                raise SheetError(f"phrase {p!r} is not a phrase of the term")
            if not set(self.phrase_words[p]) & set(related):  # not all: "on the ... floor"
                raise SheetError(f"names phrase {p!r} but uses none of its words")
        function_en, function_zh = self.functions[function]
        self.lists["sentences"].append(dict(
            id=self.new_id("sentences", unit, n), sentence_en=english, sentence_zh=chinese,
            normalized_sentence=re.sub(r"[.!?]+$", "", english).lower(),
            category_code=function, category_en=function_en, category_zh=function_zh,
            related_words=related, related_word_ids=[self.word_id[w] for w in related],
            related_phrases=phrases, related_phrase_ids=[self.phrase_id[p] for p in phrases],
            grammar_points=split_list(grammar), sentence_type=SENTENCE_TYPES[kind],
            difficulty_level=int(level), tags=split_list(tags), source_type="textbook_sentence",
            **self.ending("sentences", unit, n)))


def ids_path(name):
    return os.path.join(HERE, "ids", name + ".tsv")


def read_ids(name):
    """(unit code, W/P/S, number in the unit) -> id, as pinned for the term."""
    ids = {}
    text = read_text(ids_path(name)) or ""
    for line in text.splitlines():
        if line and not line.startswith("#"):
            code, letter, n, entry_id = line.split("\t")
            ids[(code, letter, int(n))] = entry_id
    return ids


def render_ids(name, ids):
    lines = [f"# {name}: unit, kind, number in the unit -> id. Written by build.py; never edit an id.\n"]
    lines += [f"{code}\t{letter}\t{n}\t{i}\n" for (code, letter, n), i in ids.items()]
    return "".join(lines)


def build(name, taught_before):
    """The term's three lists, its id table, and the problems found in its sheet."""
    functions, units = read_sheet(name)
    pack = Pack(name, functions)
    problems = pack.add_lines(units, "W", pack.add_word)
    problems += repeated_words(pack.lists["words"], taught_before)
    pack.finder = WordFinder(pack.lists["words"])
    problems += pack.add_lines(units, "P", pack.add_phrase)
    problems += pack.add_lines(units, "S", pack.add_sentence)
    seen = {}
    for kind in KINDS:
        for entry in pack.lists[kind]:
            if entry["id"] in seen:
                problems.append(f"id {entry['id']} is pinned to two places")
            seen[entry["id"]] = True
    return pack.lists, pack.ids, pack.new_ids, problems


def repeated_words(words, taught_before):
    problems, seen = [], {}
    for w in words:
        key = w["word"].lower()
        if key in taught_before:
            problems.append(f"{w['id']}: {w['word']!r} was taught in {taught_before[key]}")
        elif key in seen:
            problems.append(f"{w['id']}: {w['word']!r} repeats {seen[key]}")
        seen.setdefault(key, w["id"])
    return problems


def taught_before(name):
    """Each word of the terms before this one (lower case) -> the term that teaches it."""
    taught = {}
    for earlier in TERMS[:TERMS.index(name)]:
        _, units = read_sheet(earlier)
        taught.update((f[0].lower(), earlier) for unit in units for f, _ in unit["W"])
    return taught


def add_phonetics(words, tables):
    """Fills the transcriptions; the problems are heteronyms the tables cannot decide."""
    problems = []
    for w in words:  # a heteronym without its reading fails its own entry, not the term
        try:
            tables.reading(w["word"], w["part_of_speech"], w["meaning_zh"])
        except ipa.TableError as e:
            problems.append(f"{w['id']}: {e}")
    if not problems:
        ipa.transcribe_entries(words, tables)
    return problems


# ---- writing --------------------------------------------------------------------------------

def output_path(name, kind):
    return os.path.join(ROOT, "assets", kind, f"fltrp_{name}_{kind}_structured",
                        f"fltrp_{name}_{kind}.json")


def render(kind, entries):
    return json.dumps({kind: entries}, ensure_ascii=False, indent=1) + "\n"


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if a != "--check"] or TERMS
    unknown = [n for n in names if n not in TERMS]
    if unknown:
        print(f"unknown term {', '.join(unknown)}\n{__doc__}", file=sys.stderr)
        return 2
    outputs, problems = {}, []
    try:
        tables = ipa.Tables()
    except ipa.TableError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    for name in names:
        try:
            lists, ids, new_ids, found = build(name, taught_before(name))
        except SheetError as e:
            lists, ids, new_ids, found = None, None, [], [str(e)]
        found = found or add_phonetics(lists["words"], tables)
        if found:  # a sheet with errors makes no files, so compare none either
            problems += found
            continue
        for kind in KINDS:
            outputs[output_path(name, kind)] = render(kind, lists[kind])
        outputs[ids_path(name)] = render_ids(name, ids)
        if check and new_ids:
            problems.append(f"{name}: {len(new_ids)} entries have no pinned id yet (run build.py)")
        print(f"{name}: {len(lists['words'])} words, {len(lists['phrases'])} phrases, "
              f"{len(lists['sentences'])} sentences")
    if check:
        problems += [f"{os.path.relpath(p, ROOT)} is not what the sheet makes"
                     for p, text in outputs.items() if read_text(p) != text]
    for p in dict.fromkeys(problems):  # a bad earlier sheet is read once a later term
        print("error: " + p, file=sys.stderr)
    if problems:
        return 1
    if not check:
        for path, text in outputs.items():
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
