"""clean_texts.py DIR: every JIS X 0208 character and every half-width
katakana, in Shift_JIS, EUC-JP and ISO-2022-JP, as DIR/clean.{sjis,euc,iso}.
The two sound marks stand on lines of their own: after the katakana before
them, widening would use them up.

The bytes come from the JIS codes by the charsets' own arithmetic; Python's
euc_jp codec says which codes JIS X 0208 assigns."""
import sys


def sjis(row, cell):  # JIS X 0208 code bytes, 0x21-0x7E each
    lead = (row + 1) // 2 + (0x70 if row <= 0x5E else 0xB0)
    if row % 2:
        trail = cell + 0x1F + (1 if cell >= 0x60 else 0)
    else:
        trail = cell + 0x7E
    return bytes([lead, trail])


rows = []
for row in range(0x21, 0x7F):
    codes = []
    for cell in range(0x21, 0x7F):
        try:
            bytes([row | 0x80, cell | 0x80]).decode("euc_jp")
        except UnicodeDecodeError:
            continue
        codes.append((row, cell))
    if codes:
        rows.append(codes)

kana_lines = [range(0x21, 0x5E), [0x5E], [0x5F]]
out = {"sjis": b"", "euc": b"", "iso": b""}
for codes in rows:
    out["sjis"] += b"".join(sjis(r, c) for r, c in codes) + b"\n"
    out["euc"] += b"".join(bytes([r | 0x80, c | 0x80]) for r, c in codes) + b"\n"
    out["iso"] += b"\x1b$B" + b"".join(bytes([r, c]) for r, c in codes) + b"\x1b(B\n"
for kana in kana_lines:
    out["sjis"] += bytes(k | 0x80 for k in kana) + b"\n"
    out["euc"] += b"".join(bytes([0x8E, k | 0x80]) for k in kana) + b"\n"
    out["iso"] += b"\x1b(I" + bytes(kana) + b"\x1b(B\n"
for name, text in out.items():
    with open(f"{sys.argv[1]}/clean.{name}", "wb") as f:
        f.write(text)
