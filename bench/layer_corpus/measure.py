#!/usr/bin/env python3
"""Counts how often `varnelo-convert layers` names a text's whole chain first.

  measure.py BUILD/varnelo-convert CORPUS.jsonl [--list]

CORPUS is what make_corpus.py writes. A text counts as right when 'layers'
names its chain exactly (nothing for plain text); the last column counts
those whose 'unwrap' also gives back the text before the layers. --list
prints every text whose chain is missed.
"""
import collections
import json
import subprocess
import sys


def run(convert, command, text):
    return subprocess.run([convert, "--raw", command, "--", text], capture_output=True)


def group(row):
    if not row["chain"]:
        return "plain"
    return "one layer" if len(row["chain"]) == 1 else "layered"


def main():
    convert, corpus = sys.argv[1], sys.argv[2]
    listing = "--list" in sys.argv
    right = collections.Counter()
    unwrapped = collections.Counter()
    total = collections.Counter()
    for line in open(corpus, encoding="utf-8"):
        row = json.loads(line)
        text = row["text"].encode("gbk")
        found = run(convert, "layers", text)
        chain = [int(l.split(b"\t")[1]) for l in found.stdout.splitlines() if l]
        ok = chain == row["chain"]
        same_text = ok and (not chain or run(convert, "unwrap", text).stdout == row["source"].encode("gbk"))
        for key in (row["category"], group(row)):
            total[key] += 1
            right[key] += ok
            unwrapped[key] += same_text
        if not ok and listing:
            print(f"miss: {row['category']}: got {chain}: {row['text'][:100]!r}")
    for key in sorted(total, key=lambda k: (k[0].isupper(), k)):
        print(f"{key:28} {right[key]:4} / {total[key]:4}  {100 * right[key] / total[key]:5.1f} %"
              f"   unwrapped {unwrapped[key]:4}")


if __name__ == "__main__":
    main()
