#!/usr/bin/env python3
"""The traditional-script translation of the interface, i18n/lumora_zh_Hant.ts.

  python3 tools/i18n/fill_translations.py
      runs lupdate over src/ into the .ts (relative locations, obsolete entries
      dropped), then fills every entry that is still unfinished: from
      tools/i18n/given_forms.tsv when it lists the text, otherwise with OpenCC
      (s2tw), and marks it finished. Finished entries are never touched, so a
      translation corrected by hand stays. Prints every filled entry: read them
      over before committing.
  python3 tools/i18n/fill_translations.py --check
      runs lupdate over src/ into a temporary file and fails, listing them,
      when a source text has no finished translation in the committed .ts.
      Changes nothing in the tree.

given_forms.tsv: one entry a line, simplified<TAB>traditional[<TAB>contexts];
contexts is a comma-separated list of lupdate contexts (QML file names without
.qml, C++ class names) the entry is limited to. Lines starting with # are
comments. Precedence: an entry for the message's context, then an entry without
contexts, then OpenCC.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TS_FILE = os.path.join("i18n", "lumora_zh_Hant.ts")
GIVEN_FORMS = os.path.join(ROOT, "tools", "i18n", "given_forms.tsv")
# Traditional characters in the Taiwan standard (為, 啟) without rewriting the
# mainland vocabulary the given forms keep (設置, 網絡); s2twp would rewrite it.
OPENCC_CONFIG = "s2tw.json"


def find_lupdate(given):
    for candidate in (given, os.environ.get("LUPDATE"), "/usr/lib/qt6/bin/lupdate"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    found = shutil.which("lupdate6") or shutil.which("lupdate")
    if not found:
        sys.exit("lupdate not found: install qt6-l10n-tools or pass --lupdate")
    return found


def run_lupdate(lupdate, ts_path, locations):
    subprocess.run([lupdate, "-silent", "-locations", locations, "-no-obsolete", "src", "-ts", ts_path],
                   cwd=ROOT, check=True)


def messages(tree):
    """(context, source, comment, message element) for every message of a .ts tree."""
    for context in tree.getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            yield name, message.findtext("source", ""), message.findtext("comment", ""), message


def forms(message):
    """The translated texts of a message: one, or one per plural form."""
    translation = message.find("translation")
    if translation is None:
        return []
    if message.get("numerus") == "yes":
        return [form.text or "" for form in translation.iter("numerusform")]
    return [translation.text or ""]


def is_finished(message):
    translation = message.find("translation")
    if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
        return False
    texts = forms(message)
    return bool(texts) and all(texts)


def read_given_forms(path):
    """{(simplified, context or None): traditional}."""
    given = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (2, 3) or not fields[0] or not fields[1]:
                sys.exit(f"{path}:{number}: expected simplified<TAB>traditional[<TAB>contexts]")
            contexts = [c.strip() for c in fields[2].split(",") if c.strip()] if len(fields) == 3 else [None]
            for context in contexts:
                key = (fields[0], context)
                if given.get(key, fields[1]) != fields[1]:
                    sys.exit(f"{path}:{number}: {fields[0]} has two traditional forms for {context or 'all contexts'}")
                given[key] = fields[1]
    return given


def given_form(given, context, source):
    for key in ((source, context), (source, None)):
        if key in given:
            return given[key]
    return None


def opencc(text):
    try:
        done = subprocess.run(["opencc", "-c", OPENCC_CONFIG], input=text, capture_output=True, text=True,
                              check=True)
    except FileNotFoundError:
        sys.exit("opencc not found: install the Debian package opencc")
    return done.stdout


def set_translation(message, text):
    translation = message.find("translation")
    if translation is None:
        translation = ET.SubElement(message, "translation")
    translation.attrib.pop("type", None)
    if message.get("numerus") == "yes":
        # Chinese has one plural form.
        for form in list(translation):
            translation.remove(form)
        ET.SubElement(translation, "numerusform").text = text
    else:
        translation.text = text


def fill(lupdate):
    ts_path = os.path.join(ROOT, TS_FILE)
    run_lupdate(lupdate, TS_FILE, "relative")
    given = read_given_forms(GIVEN_FORMS)
    tree = ET.parse(ts_path)
    filled = 0
    for context, source, comment, message in messages(tree):
        if is_finished(message):
            continue
        text = given_form(given, context, source)
        origin = "given"
        if text is None:
            text, origin = opencc(source), "opencc"
        set_translation(message, text)
        filled += 1
        label = f"{context} ({comment})" if comment else context
        print(f"[{origin}] {label}: {source} -> {text}")
    if filled:
        tree.write(ts_path, encoding="utf-8", xml_declaration=True)
        run_lupdate(lupdate, TS_FILE, "relative")  # back to lupdate's own layout
    print(f"{filled} entr{'y' if filled == 1 else 'ies'} filled in {TS_FILE}")


def check(lupdate):
    committed = {}
    if os.path.exists(os.path.join(ROOT, TS_FILE)):
        for context, source, comment, message in messages(ET.parse(os.path.join(ROOT, TS_FILE))):
            committed[(context, source, comment)] = is_finished(message)
    with tempfile.TemporaryDirectory() as scratch:
        current = os.path.join(scratch, "current_zh_Hant.ts")
        run_lupdate(lupdate, current, "none")
        wanted = [(c, s, m) for c, s, m, _ in messages(ET.parse(current))]
    missing = [key for key in wanted if not committed.get(key)]
    for context, source, comment in missing:
        state = "unfinished" if (context, source, comment) in committed else "missing"
        print(f"{state}: {context}{f' ({comment})' if comment else ''}: {source}")
    if missing:
        print(f"{len(missing)} of {len(wanted)} source texts lack a finished translation in {TS_FILE}; "
              "run tools/i18n/fill_translations.py, read the filled lines over and commit the .ts")
        return 1
    print(f"all {len(wanted)} source texts have a finished translation")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="only report texts without a finished translation")
    parser.add_argument("--lupdate", help="the lupdate program (default: Qt 6's)")
    args = parser.parse_args()
    lupdate = find_lupdate(args.lupdate)
    if args.check:
        return check(lupdate)
    fill(lupdate)
    return 0


if __name__ == "__main__":
    sys.exit(main())
