#!/usr/bin/python3
# Builds assets/fonts/SorvantaSymbols-{Regular,Bold}.ttf: the currency signs
# of the country list that Inter lacks (U+058F AMD, U+060B AFN, U+09F3 BDT,
# U+17DB KHR), each taken from its Noto Sans font (SIL Open Font License
# 1.1, see assets/fonts/Noto-LICENSE.txt).
#
# Needs Debian's fonts-noto-core and python3-fonttools; run from the
# repository's root: /usr/bin/python3 scripts/make_symbol_font.py
import os
import sys
import tempfile
from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont

SRC = '/usr/share/fonts/truetype/noto/NotoSans%s-%s.ttf'
PARTS = [('Armenian', 0x058F), ('Arabic', 0x060B), ('Bengali', 0x09F3), ('Khmer', 0x17DB)]

TMP = tempfile.mkdtemp()


def build(weight, out):
    files = []
    for script, cp in PARTS:
        font = TTFont(SRC % (script, weight))
        opts = subset.Options()
        # The script records of GSUB stay: Qt draws a complex script (Bengali,
        # Khmer) only from a font whose GSUB names it.
        opts.layout_features = ['*']
        opts.layout_scripts = ['*']
        opts.hinting = False
        opts.name_IDs = ['*']
        opts.notdef_outline = True
        s = subset.Subsetter(opts)
        s.populate(unicodes=[cp, 0x20])
        s.subset(font)
        # The merger needs one vertical metric set; Armenian's is kept.
        path = os.path.join(TMP, 'part-%s-%s.ttf' % (script, weight))
        font.save(path)
        files.append(path)
    merged = Merger().merge(files)
    name = merged['name']
    family = 'Sorvanta Symbols'
    for rec in list(name.names):
        if rec.nameID in (1, 3, 4, 6, 16, 17):
            name.removeNames(nameID=rec.nameID)
    name.setName(family, 1, 3, 1, 0x409)
    name.setName(weight, 2, 3, 1, 0x409)
    name.setName('%s %s' % (family, weight), 4, 3, 1, 0x409)
    name.setName('SorvantaSymbols-%s' % weight, 6, 3, 1, 0x409)
    name.setName('%s %s; derived from Noto Sans' % (family, weight), 3, 3, 1, 0x409)
    merged.save(out)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'fonts')
for w in ('Regular', 'Bold'):
    build(w, OUT + '/SorvantaSymbols-%s.ttf' % w)
