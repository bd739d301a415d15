#!/usr/bin/env bash
# Fills a demo document server root with a small file for every catalogue row:
#   make-demo-files.sh <folder with the *.db files> <server root>
# Each row (nazwa, patch) of the table dokumenty becomes
#   <server root>/<base>/<patch with '/'>/<nazwa>
# where the base is "dedoradiz" for dedoradiz.db, "deklaracje" for
# deklaracje.db and both "merovin" and "tarkel" for merovin.db and rolnik.db
# (the editions on those catalogues fetch from either). Existing files are kept,
# so hand-made demo files win. Rows whose names could leave the root are skipped.
set -euo pipefail
dbdir=${1:?usage: make-demo-files.sh <folder with the .db files> <server root>}
server=${2:?usage: make-demo-files.sh <folder with the .db files> <server root>}
mkdir -p "$server"
exec python3 - "$dbdir" "$server" <<'EOF'
import os, re, sqlite3, sys

dbdir, server = sys.argv[1], sys.argv[2]
BASES = {'dedoradiz.db': ['dedoradiz'], 'deklaracje.db': ['deklaracje'],
         'merovin.db': ['merovin', 'tarkel'], 'rolnik.db': ['merovin', 'tarkel']}
DEVICES = re.compile(r'^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$', re.I)

def safe_name(n):
    return (n not in ('', '.', '..') and not re.search(r'[\x00-\x1f\x7f:<>"|?*/\\]', n)
            and not n.endswith(('.', ' ')) and not DEVICES.match(n.split('.')[0].strip()))

# Polish letters outside Latin-1 take the codes from 128 on, named in the font's encoding.
POLISH = 'ĄąĆćĘęŁłŃńŚśŹźŻż'
POLISH_GLYPHS = ('/Aogonek /aogonek /Cacute /cacute /Eogonek /eogonek /Lslash /lslash '
                 '/Nacute /nacute /Sacute /sacute /Zacute /zacute /Zdotaccent /zdotaccent')

def pdf(text):
    # The smallest PDF a viewer opens: one page, one line in a base font.
    text = ''.join(chr(128 + POLISH.index(c)) if c in POLISH else c for c in text)
    line = text.encode('latin-1', 'replace').decode('latin-1').replace('\\', '\\\\').replace('(', '\\(').replace(')', '\\)')
    stream = 'BT /F1 12 Tf 40 800 Td (%s) Tj ET' % line
    objs = ['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
            '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R '
            '/Resources << /Font << /F1 5 0 R >> >> >>',
            '<< /Length %d >>\nstream\n%s\nendstream' % (len(stream), stream),
            '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding '
            '/BaseEncoding /WinAnsiEncoding /Differences [128 %s] >> >>' % POLISH_GLYPHS]
    out, offsets = '%PDF-1.4\n', []
    for i, body in enumerate(objs, 1):
        offsets.append(len(out.encode('latin-1')))
        out += '%d 0 obj\n%s\nendobj\n' % (i, body)
    xref = len(out.encode('latin-1'))
    out += 'xref\n0 %d\n0000000000 65535 f \n' % (len(objs) + 1)
    out += ''.join('%010d 00000 n \n' % o for o in offsets)
    out += 'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objs) + 1, xref)
    return out.encode('latin-1')

def rtf(text):
    body = ''.join(c if ord(c) < 128 and c not in '\\{}' else '\\u%d?' % ord(c) for c in text)
    return ('{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 %s\\par}\n' % body).encode('ascii')

def content(nazwa, patch):
    text = 'Dokument demonstracyjny: %s%s' % (patch, nazwa)
    ext = os.path.splitext(nazwa)[1].lower()
    if ext == '.pdf':
        return pdf(text)
    if ext in ('.doc', '.rtf'):
        return rtf(text)
    return (text + '\n').encode('utf-8')

made = skipped = 0
for db, bases in sorted(BASES.items()):
    path = os.path.join(dbdir, db)
    if not os.path.exists(path):
        continue
    con = sqlite3.connect(path)
    try:
        rows = con.execute('select nazwa, patch from dokumenty').fetchall()
    except sqlite3.Error:
        rows = []
    con.close()
    for nazwa, patch in rows:
        nazwa, patch = nazwa or '', patch or ''
        parts = [p for p in patch.split('\\')]
        if parts and parts[-1] == '':
            parts.pop()
        if not safe_name(nazwa) or not all(safe_name(p) for p in parts):
            print('pominięto: %r %r' % (patch, nazwa), file=sys.stderr)
            skipped += 1
            continue
        for base in bases:
            folder = os.path.join(server, base, *parts)
            target = os.path.join(folder, nazwa)
            if os.path.exists(target):
                continue
            os.makedirs(folder, exist_ok=True)
            with open(target, 'wb') as f:
                f.write(content(nazwa, patch))
            made += 1
print('utworzono %d plików, pominięto %d wierszy' % (made, skipped))
EOF
