#!/usr/bin/env python3
"""Counts what `varnelo-convert detect` names on the texts of this folder.

  measure.py BUILD/varnelo-convert [--list]

Plain texts (README, code and translation-catalogue lines, sentences, words
and lines that look like a form): every text for which detect names a form is
a false alarm. Encoded texts: each text of script_texts.txt in every decodable
field's form that decodes back to it, made by the program's own encoders, and
in forms other programs write of its UTF-8 (which may hold characters code
page 936 lacks): a text counts as detected when detect names its field first.
--list prints every miss and false alarm.
"""
import base64
import collections
import pathlib
import quopri
import subprocess
import sys
import urllib.parse

HERE = pathlib.Path(__file__).parent
PLAIN_FILES = ["readme_lines.txt", "code_lines.txt", "catalogue_lines.txt", "plain_sentences.txt",
               "lookalike_lines.txt"]
DECODABLE_FIELDS = [2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]
# Texts in UTF-8 that code page 936 cannot hold whole: letters it lacks, emoji.
FOREIGN_TEXTS = [
    ("German", "Schöne Grüße aus München"),
    ("German", "Änderungen speichern?"),
    ("German", "Größe ändern"),
    ("German", "Die Straße ist gesperrt, bitte fahren Sie über die Brücke. " * 3),
    ("French", "Garçon, un café s'il vous plaît"),
    ("French", "Sélectionnez le répertoire à côté"),
    ("French", "Noël à l'hôtel"),
    ("Emoji", "Party tonight 🎉🎉"),
    ("Emoji", "Danke schön 😀"),
    ("Emoji", "👍 Looks good to me"),
    ("Emoji", "Привет 👋 как дела?"),
    ("Emoji", "🎉🎉🎉🎉🎉🎉"),
    ("Japanese", "ありがとう"),
    ("Japanese", "よろしくお願いします・ありがとう"),
    ("Russian", "Спасибо за помощь"),
    ("Greek", "Ευχαριστώ πολύ"),
]


def detect(convert, text_bytes):
    result = subprocess.run([convert, "--raw", "detect", "--", text_bytes], capture_output=True)
    first = result.stdout.split(b"\n", 1)[0].split(b"\t")
    return int(first[1]) if result.returncode == 0 and len(first) > 1 else None


def encode(convert, field, plain):
    result = subprocess.run([convert, "--raw", "-n", "encode", str(field), "--", plain], capture_output=True)
    return result.stdout if result.returncode == 0 else None


def decode(convert, field, form):
    result = subprocess.run([convert, "--raw", "-n", "decode", str(field), "--", form], capture_output=True)
    return result.stdout if result.returncode == 0 else None


def utf16_units(text):
    units = text.encode("utf-16-be")
    return [int.from_bytes(units[i:i + 2], "big") for i in range(0, len(units), 2)]


def foreign_forms(text):
    """Forms other programs write of the text's UTF-8: field number and form."""
    utf8 = text.encode("utf-8")
    b64 = base64.b64encode(utf8).decode()
    return {
        2: "".join(f"\\u{unit:04x}" for unit in utf16_units(text)),
        5: "".join(f"&#x{ord(c):x};" for c in text),
        7: "".join(f"\\x{b:02x}" for b in utf8),
        9: b64,
        10: quopri.encodestring(utf8).decode(),
        11: urllib.parse.quote(text),
        12: f"=?UTF-8?B?{b64}?=",
        18: utf8.hex(),
    }


def report(title, counted, totals, width):
    """One line per group (in the order first met), then all of them."""
    print(title)
    for group in totals:
        print(f"  {group:{width}} {counted[group]:3} / {totals[group]}")
    print(f"  {'all':{width}} {sum(counted.values()):3} / {sum(totals.values())}")


def main():
    convert = sys.argv[1]
    listing = "--list" in sys.argv

    alarms = collections.Counter()
    totals = collections.Counter()
    for name in PLAIN_FILES:
        for line in (HERE / name).read_text(encoding="utf-8").splitlines():
            if not line.strip():
                continue
            totals[name] += 1
            field = detect(convert, line.encode("gbk", "replace"))
            if field:
                alarms[name] += 1
                if listing:
                    print(f"false alarm: field {field}: {line}")
    report("Plain texts: false alarms / texts", alarms, totals, 22)

    found = collections.Counter()
    made = collections.Counter()
    by_field = collections.Counter()
    made_by_field = collections.Counter()
    for line in (HERE / "script_texts.txt").read_text(encoding="utf-8").splitlines():
        script, text = line.split("\t")
        plain = text.encode("gbk", "replace")
        for field in DECODABLE_FIELDS:
            form = encode(convert, field, plain)
            if not form or form == plain or decode(convert, field, form) != plain:
                continue  # no form of its own (the text shows unchanged), or one that loses the text
            made[script] += 1
            made_by_field[field] += 1
            got = detect(convert, form)
            if got == field:
                found[script] += 1
                by_field[field] += 1
            elif listing:
                print(f"missed: {script} field {field} (got {got}): {text}")
    report("Forms the program makes: detected as their field first / forms", found, made, 10)
    print("  by field: " + ", ".join(f"{f}: {by_field[f]}/{made_by_field[f]}" for f in sorted(made_by_field)))

    found = collections.Counter()
    made = collections.Counter()
    for script, text in FOREIGN_TEXTS:
        for field, form in foreign_forms(text).items():
            if form is None:
                continue
            made[script] += 1
            got = detect(convert, form.encode("gbk", "replace"))
            if got == field:
                found[script] += 1
            elif listing:
                print(f"missed: {script} field {field} (got {got}): {text[:40]}")
    report("Forms of UTF-8 written elsewhere: detected as their field first / forms", found, made, 10)


if __name__ == "__main__":
    main()
