#!/usr/bin/env python3
"""Dictionary-style IPA for English words and short phrases, via espeak-ng.

espeak-ng's --ipa output is meant for its own synthesiser: stress marks sit
right before the vowel, it uses a few private symbols and American flaps.
This script turns it into what a learner's dictionary prints.

  python3 tools/ipa.py ogden assets/words.json assets/ipa.json
      writes {"word": {"us": "...", "uk": "..."}} for every "w" of the pack.
  python3 tools/ipa.py textbook FILE...
      fills the "phonetic" member (US) of every entry of each textbook file.
"""

import json
import re
import subprocess
import sys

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
    # Unstressed "ex-" at the start: ɪɡˈzæmpəl, ɪksˈtʃeɪndʒ.
    s = re.sub(r"(^|\s)ɛ(?=[kɡ][^\sˈˌ]*[ˈˌ])", r"\1ɪ", s)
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


def _polish(raw, accent, mnemonics=None):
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
    # A phrase keeps its main stress on the last stressed word.
    stressed = [i for i, t in enumerate(tokens) if PRIMARY in t]
    for i in stressed[:-1]:
        tokens[i] = tokens[i].replace(PRIMARY, SECONDARY)
    return " ".join(tokens)


# Ogden's pack means one particular word where spellings share two
# pronunciations: lead the metal, produce the farm goods.
OGDEN_SENSES = {
    "lead": {"us": "lɛd", "uk": "led"},
    "produce": {"us": "ˈproʊdus", "uk": "ˈprɒdjuːs"},
}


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


def transcribe(words, voice):
    """IPA for each of `words` (same order); voice is "en-us" or "en-gb"."""
    accent = "uk" if voice == "en-gb" else "us"
    result = [""] * len(words)
    todo, where = [], []
    for i, w in enumerate(words):
        key = w.strip().lower()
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
        result[i] = _polish(raw, accent, mn)
    return result


def _cmd_ogden(words_path, out_path):
    with open(words_path, encoding="utf-8") as f:
        words = [e["w"] for e in json.load(f)]
    us = transcribe(words, VOICES["us"])
    uk = transcribe(words, VOICES["uk"])
    table = {w: OGDEN_SENSES.get(w, {"us": a, "uk": b})
             for w, a, b in zip(words, us, uk)}
    lines = [json.dumps(k, ensure_ascii=False) + ": "
             + json.dumps(table[k], ensure_ascii=False) for k in sorted(table)]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")
    print(f"{out_path}: {len(lines)} words")


def _cmd_textbook(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        entries = doc["words"]
        phon = transcribe([e["word"] for e in entries], VOICES["us"])
        for e, p in zip(entries, phon):
            e["phonetic"] = p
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
