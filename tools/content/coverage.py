#!/usr/bin/env python3
"""How much of everyday English the packs teach, measured against a word-frequency list.

  python3 tools/content/coverage.py [--top N] [--missing] [--grades]

Needs the PyPI package wordfreq (python3 -m pip install -r tools/content/requirements.txt);
it ships its data, no network. Not part of ./test: it reads the sheets, not the app.

The N most frequent English *content* words (function words — articles, pronouns,
prepositions, conjunctions, auxiliaries — are left out; so are names, letters and
contraction pieces) are lemmatised through the sheets' own inflection rules, then
counted as taught when a term or Ogden 850 has the word. --missing lists the rest by
rank; --grades prints the median frequency rank of each term's words, which should rise
from grade to grade.
"""

import argparse
import json
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "textbooks"))
import build  # noqa: E402

FUNCTION_WORDS = set("""
a an the this that these those some any no every each either neither all both half
i me my mine myself you your yours yourself yourselves he him his himself she her hers herself
it its itself we us our ours ourselves they them their theirs themselves one's
who whom whose which what whatever whoever whichever
and or but nor so yet for because although though if unless while whereas whether than as
of in on at to from by with without about above below under over into onto upon out up down off
through across along around among between behind beyond beside besides during until till since
toward towards against within via per like near past
be am is are was were been being have has had having do does did done doing
will would shall should can could may might must ought
not n't there here then
s t d ll m re ve don didn doesn isn wasn aren weren won couldn wouldn shouldn haven hasn hadn
im ive id youre thats dont cant
""".split())

# Not school vocabulary: names, places, nationalities, swearing, chat spellings and
# abbreviations that the frequency list (built from web text) ranks high.
NOT_VOCABULARY = set("""
mr mrs ms dr st co al de la ii etc lol ok okay oh yeah hey wow gonna wanna gotta guys guy
john york london james david michael george paul washington california texas florida jesus
god lord sir san america american americans british england english uk us usa canada
australia india china chinese europe european french german russian japan japanese
shit fuck fucking damn hell ass sex sexy bitch
""".split())

def ogden_words():
    with open(os.path.join(ROOT, "assets", "words.json"), encoding="utf-8") as f:
        return [(e["w"], e.get("zh", "")) for e in json.load(f)]


def term_words():
    out = {}
    for term in build.TERMS:
        _, units = build.read_sheet(term)
        out[term] = [(f[0], f[1]) for u in units for f, _ in u["W"]]
    return out


def lemma_index(pairs):
    """form -> word, for single-token words, through the sheets' inflection rules."""
    index = {}
    for word, pos in pairs:
        toks = build.tokens(word)
        if len(toks) != 1:
            continue
        for form in build.forms(toks[0], pos or "n. v. adj."):
            index.setdefault(form, toks[0])
    return index


def base_form(w, known):
    """A likely dictionary form of an inflected word, when that form is in `known`."""
    irregular = {f: base for base, fs in build.IRREGULAR.items() for f in fs.split()}
    if w in irregular:
        return irregular[w]
    for suffix, repl in (("ies", "y"), ("ied", "y"), ("es", ""), ("s", ""), ("ed", ""),
                         ("ed", "e"), ("ing", ""), ("ing", "e"), ("er", ""), ("est", ""),
                         ("ly", "")):
        if w.endswith(suffix) and len(w) > len(suffix) + 2:
            stem = w[: -len(suffix)] + repl
            if stem in known:
                return stem
            if suffix in ("ed", "ing") and len(stem) > 2 and stem[-1] == stem[-2] \
                    and stem[:-1] in known:  # stopped, running
                return stem[:-1]
    return w


def content_words(top):
    from wordfreq import top_n_list
    out = []
    for w in top_n_list("en", top * 4):
        if (w in FUNCTION_WORDS or w in NOT_VOCABULARY or not w.isalpha() or len(w) < 2):
            continue
        out.append(w)
        if len(out) == top:
            break
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", type=int, default=2000)
    ap.add_argument("--missing", action="store_true")
    ap.add_argument("--grades", action="store_true")
    args = ap.parse_args()

    terms = term_words()
    term_pairs = [p for ws in terms.values() for p in ws]
    ogden = [(w, zh.split(" ")[0]) for w, zh in ogden_words()]
    in_terms = lemma_index(term_pairs)
    in_all = dict(in_terms)
    for k, v in lemma_index(ogden).items():
        in_all.setdefault(k, v)

    words = content_words(args.top)
    # A word counts once by lemma: "said" and "say" are one entry to teach.
    known = set(words) | {build.tokens(w)[0] for w, _ in term_pairs + ogden if " " not in w}
    seen, lemmas = set(), []
    for w in words:
        key = in_all.get(w) or base_form(w, known)
        if key not in seen:
            seen.add(key)
            lemmas.append((w, key))
    lemmas = [(key, key) for _, key in lemmas]
    terms_hit = sum(1 for w, _ in lemmas if w in in_terms)
    all_hit = sum(1 for w, _ in lemmas if w in in_all)
    n = len(lemmas)
    print(f"top {args.top} content words ({n} lemmas): terms teach {terms_hit} "
          f"({100 * terms_hit / n:.1f} %), terms + Ogden 850 teach {all_hit} ({100 * all_hit / n:.1f} %)")

    if args.grades:
        from wordfreq import zipf_frequency
        for term, ws in terms.items():
            z = [zipf_frequency(w, "en") for w, _ in ws if " " not in w]
            print(f"  {term}: {len(ws)} words, median Zipf frequency {statistics.median(z):.2f}")
    if args.missing:
        for rank, (w, _) in enumerate(lemmas, 1):
            if w not in in_terms:
                print(f"{rank}\t{w}\t{'ogden' if w in in_all else '-'}")


if __name__ == "__main__":
    main()
