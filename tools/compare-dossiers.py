#!/usr/bin/env python3
"""Compares two dossiers' SQLite databases record by record.

Every table of either database, every row by position with all its
columns (the record and its key columns). The document headers' save clock
(the time of their last write) is masked in both, in the record and in
the key that ends with it, since two runs never
write it at the same second. Prints each table that differs with its first
differing rows; exit status 1 when any does.

    tools/compare-dossiers.py A.db B.db [--build build] [--rows N]

--build names the build folder whose generated dictionary headers give the
masked field's place (generated/dict/Piece.h).
"""
import argparse
import re
import sqlite3
import sys
from pathlib import Path


def masked_fields(build):
    """{table: [(offset, width)]}: the save clock of the headers."""
    masks = {}
    header = Path(build) / "generated" / "dict" / "Piece.h"
    text = header.read_text()
    m = re.search(r"DFieldLayout HeureModif\{\d+, (\d+), (\d+),", text)
    if not m:
        sys.exit(f"no HeureModif field in {header}")
    masks["Piece"] = [(int(m.group(1)), int(m.group(2)))]
    return masks


# Keys whose last segment is the save clock (4 bytes).
key_masks = {"Piece": ["k12"]}


def tables(db):
    return {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")}


def rows(db, table, masks):
    cols = [r[1] for r in db.execute(f'PRAGMA table_info("{table}")')]
    order = "pos" if "pos" in cols else "rowid"
    out = {}
    for row in db.execute(f'SELECT {order}, * FROM "{table}" ORDER BY {order}'):
        values = list(row[1:])
        if "rec" in cols and table in masks:
            i = cols.index("rec")
            rec = bytearray(values[i])
            for offset, width in masks[table]:
                rec[offset:offset + width] = bytes(min(width, max(0, len(rec) - offset)))
            values[i] = bytes(rec)
        # The key that ends with the save clock.
        for key in key_masks.get(table, []):
            if key in cols and isinstance(values[cols.index(key)], bytes):
                i = cols.index(key)
                values[i] = values[i][:-4] + bytes(min(4, len(values[i])))
        out[row[0]] = tuple(values)
    return cols, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--build", default="build")
    parser.add_argument("--rows", type=int, default=3)
    args = parser.parse_args()
    masks = masked_fields(args.build)
    a = sqlite3.connect(f"file:{args.a}?mode=ro", uri=True)
    b = sqlite3.connect(f"file:{args.b}?mode=ro", uri=True)
    differ = False
    ta, tb = tables(a), tables(b)
    for t in sorted(ta ^ tb):
        print(f"{t}: only in {'the first' if t in ta else 'the second'}")
        differ = True
    checked = 0
    for t in sorted(ta & tb):
        cols, ra = rows(a, t, masks)
        colsb, rb = rows(b, t, masks)
        checked += len(ra)
        if cols != colsb:
            print(f"{t}: columns differ")
            differ = True
            continue
        if ra == rb:
            continue
        differ = True
        positions = sorted(set(ra) | set(rb))
        bad = [p for p in positions if ra.get(p) != rb.get(p)]
        print(f"{t}: {len(bad)} rows differ (of {len(ra)} and {len(rb)})")
        for p in bad[:args.rows]:
            x, y = ra.get(p), rb.get(p)
            if x is None or y is None:
                print(f"  pos {p}: only in {'the first' if y is None else 'the second'}")
                continue
            for c, u, v in zip(cols, x, y):
                if u == v:
                    continue
                if isinstance(u, bytes) and isinstance(v, bytes) and len(u) == len(v):
                    at = [i for i in range(len(u)) if u[i] != v[i]]
                    print(f"  pos {p} {c}: bytes {at[0]}..{at[-1]} ({len(at)} bytes)")
                else:
                    print(f"  pos {p} {c}: {u!r:.60} / {v!r:.60}")
    print(f"{len(ta & tb)} tables, {checked} rows: {'differ' if differ else 'identical'}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
