#!/usr/bin/env python3
"""Writes a corpus of layered and plain texts from text found on this machine.

  make_corpus.py [--seed N] [--per-chain N] > corpus.jsonl

sample.jsonl beside it is every tenth line of one run (seed 39), to show the
kinds of texts; the texts depend on the packages installed, so a run on
another machine gives others.

Each line is a JSON object: "category", "chain" (the fields outermost first;
empty for plain text), "text" and "source" (the text before any layer). Sources: the translation catalogues under
/usr/share/locale (eight languages), manual page and documentation lines,
headers' code lines, file paths, and hashes and numbers made here. The layers
are made with Python's own encoders (base64, urllib, quopri, codecs), never
with the program's.
"""
import argparse
import base64
import email.charset
import email.header
import gettext
import glob
import gzip
import hashlib
import json
import quopri
import random
import re
import sys
import urllib.parse

LANGUAGES = ["en", "zh_CN", "zh_TW", "ja", "ru", "de", "fr", "es"]


def catalogue_texts(language, rng, count):
    """Translated messages of one language (English: the message ids)."""
    source = "de" if language == "en" else language
    texts = set()
    files = sorted(glob.glob(f"/usr/share/locale/{source}/LC_MESSAGES/*.mo"))
    rng.shuffle(files)
    for path in files[:12]:
        try:
            with open(path, "rb") as f:
                catalogue = gettext.GNUTranslations(f)._catalog
        except Exception:
            continue
        for key, value in catalogue.items():
            if isinstance(key, tuple):
                continue
            text = key if language == "en" else value
            if not isinstance(text, str) or not 12 <= len(text) <= 90 or "\n" in text:
                continue
            if language != "en" and text == key:
                continue
            texts.add(text)
    texts = sorted(texts)
    rng.shuffle(texts)
    return texts[:count]


def file_lines(paths, keep, rng, count):
    """Up to count distinct stripped lines of the files that keep() takes."""
    lines = set()
    for path in paths:
        try:
            data = gzip.open(path, "rt", errors="strict").read() if path.endswith(".gz") else open(path, errors="strict").read()
        except Exception:
            continue
        lines.update(line.strip() for line in data.splitlines() if keep(line.strip()))
    lines = sorted(lines)
    rng.shuffle(lines)
    return lines[:count]


def doc_lines(rng, count):
    return file_lines(sorted(glob.glob("/usr/share/doc/*/README*"))[:200],
                      lambda line: 20 <= len(line) <= 90 and " " in line and line.isascii(), rng, count)


def code_lines(rng, count):
    return file_lines(sorted(glob.glob("/usr/include/*.h"))[:300],
                      lambda line: 10 <= len(line) <= 90 and line.isascii() and ("=" in line or "%" in line), rng, count)


def printf_strings(rng, count):
    texts = [t for t in catalogue_texts("en", rng, 2000) if re.search(r"%[-0-9.]*[sdluxf]", t)]
    return texts[:count]


def paths(rng, count):
    found = sorted(glob.glob("/usr/share/locale/*")) + sorted(glob.glob("/usr/share/doc/*"))[:300] + \
        sorted(glob.glob("/usr/lib/x86_64-linux-gnu/*"))[:300] + sorted(glob.glob("/etc/*"))
    rng.shuffle(found)
    return found[:count]


def identifiers(rng, count):
    names = set()
    for line in code_lines(rng, 3000):
        names.update(re.findall(r"\b[A-Za-z_][A-Za-z0-9_]{5,30}\b", line))
    names = sorted(names)
    rng.shuffle(names)
    return names[:count]


def hashes(rng, count):
    result = []
    for i in range(count):
        data = str(rng.random()).encode()
        result.append([hashlib.md5, hashlib.sha1, hashlib.sha256][i % 3](data).hexdigest())
    return result


def numbers(rng, count):
    return [str(rng.randrange(10 ** rng.randrange(2, 12))) for _ in range(count)]


def urls(rng, count):
    found = set()
    for path in sorted(glob.glob("/usr/share/doc/*/copyright"))[:400]:
        try:
            found.update(re.findall(r"https?://[A-Za-z0-9./_~-]+", open(path, errors="replace").read()))
        except Exception:
            continue
    found = sorted(found)
    rng.shuffle(found)
    return found[:count]


def json_lines(rng, count):
    texts = catalogue_texts("zh_CN", rng, count) + catalogue_texts("ru", rng, count)
    rng.shuffle(texts)
    return [json.dumps({"msg": t, "id": rng.randrange(1000)}, ensure_ascii=False) for t in texts[:count]]


# The encoders, each taking and giving a str.
def utf16_escapes(text):
    units = text.encode("utf-16-be")
    return "".join(f"\\u{int.from_bytes(units[i:i + 2], 'big'):04x}" for i in range(0, len(units), 2))


def js_escape(text):
    out = []
    for c in text:
        if c.isascii() and (c.isalnum() or c in "@*_+-./"):
            out.append(c)
        elif ord(c) < 256:
            out.append(f"%{ord(c):02X}")
        else:
            units = c.encode("utf-16-be")
            out.extend(f"%u{int.from_bytes(units[i:i + 2], 'big'):04X}" for i in range(0, len(units), 2))
    return "".join(out)


def mojibake(text):
    return text.encode("utf-8").decode("gbk")  # raises where the bytes are not GBK


def mime(text):
    return email.header.Header(text, email.charset.Charset("utf-8")).encode()


ENCODERS = {
    2: utf16_escapes,
    3: lambda t: "".join(f"\\U{ord(c):08x}" for c in t),
    4: lambda t: "".join(f"&#{ord(c)};" for c in t),
    5: lambda t: "".join(f"&#x{ord(c):x};" for c in t),
    7: lambda t: "".join(f"\\x{b:02x}" for b in t.encode()),
    8: lambda t: "".join(f"\\{b:03o}" for b in t.encode()),
    9: lambda t: base64.b64encode(t.encode()).decode(),
    10: lambda t: quopri.encodestring(t.encode()).decode(),
    11: lambda t: urllib.parse.quote(t, safe=""),
    12: mime,
    13: js_escape,
    15: mojibake,
    17: lambda t: "{" + ",".join(str(b) for b in t.encode("gbk")) + "}",
    18: lambda t: t.encode().hex(),
}

# Chains met in real work, outermost first.
CHAINS = [
    [11, 9], [11, 11], [9, 2], [2, 15], [11, 15], [12, 15], [10, 11], [18, 9], [9, 4], [9, 5],
    [9, 11], [11, 2], [9, 9], [9, 10], [12, 11], [7, 15], [11, 9, 2], [9, 11, 15], [11, 11, 9],
]
SINGLES = [2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18]


# Other ways programs write the same form, picked at random.
VARIANTS = {
    9: [lambda t: base64.encodebytes(t.encode()).decode(),  # 76-character lines
        lambda t: base64.urlsafe_b64encode(t.encode()).decode().rstrip("=")],
    11: [lambda t: urllib.parse.quote(t)],  # "/" left as it is
    18: [lambda t: t.encode().hex(" ").upper()],
}


def layered(text, chain, rng):
    """The text in every layer of the chain; None where a layer changes nothing."""
    for field in reversed(chain):
        encoders = [ENCODERS[field]] + VARIANTS.get(field, [])
        form = rng.choice(encoders)(text)
        if form == text:
            return None
        text = form
    return text


def holds_gbk(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=39)
    parser.add_argument("--per-chain", type=int, default=24)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    texts = {language: catalogue_texts(language, rng, 400) for language in LANGUAGES}
    pool = [(language, t) for language, ts in texts.items() for t in ts if holds_gbk(t)]
    pool += [("doc", t) for t in doc_lines(rng, 100)] + [("url", t) for t in urls(rng, 60)] + \
        [("json", t) for t in json_lines(rng, 60) if holds_gbk(t)]
    rng.shuffle(pool)
    rows = []

    def emit(category, chain, text, source):
        rows.append({"category": category, "chain": chain, "text": text, "source": source})

    for chain in CHAINS:
        made = 0
        for language, text in pool:
            if made == args.per_chain:
                break
            if 15 in chain and language not in ("zh_CN", "zh_TW", "ja", "ru"):
                continue
            try:
                form = layered(text, chain, rng)
            except UnicodeError:
                continue
            if form is None:
                continue
            emit("chain " + ",".join(map(str, chain)), chain, form, text)
            made += 1
        rng.shuffle(pool)
    for field in SINGLES:
        made = 0
        for language, text in pool:
            if made == args.per_chain // 2:
                break
            if field == 15 and language not in ("zh_CN", "zh_TW", "ja"):
                continue
            if field in (10, 13) and text.isascii():
                continue
            try:
                form = layered(text, [field], rng)
            except UnicodeError:
                continue
            if form is None:
                continue
            emit(f"single {field}", [field], form, text)
            made += 1
        rng.shuffle(pool)

    plain = {
        "plain English": texts["en"][:40] + doc_lines(rng, 30),
        "plain Chinese": texts["zh_CN"][:30],
        "plain Traditional": texts["zh_TW"][:30],
        "plain other languages": texts["ja"][:10] + texts["ru"][:10] + texts["de"][:10] + texts["fr"][:10],
        "plain identifiers": identifiers(rng, 30),
        "plain hashes": hashes(rng, 15),
        "plain numbers": numbers(rng, 20) + ["645849"],
        "plain paths": paths(rng, 30) + ["/usr/share/locale/be"],
        "plain printf": printf_strings(rng, 30),
        "plain code": code_lines(rng, 30),
        "plain URLs": urls(rng, 20),
        "plain JSON": json_lines(rng, 15),
    }
    for category, items in plain.items():
        for text in items:
            if holds_gbk(text):
                emit(category, [], text, text)
    for row in rows:
        print(json.dumps(row, ensure_ascii=False))


if __name__ == "__main__":
    main()
