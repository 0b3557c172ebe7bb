#!/usr/bin/env python3
"""Regenerates the country list asset and its flag images.

    tools/countries/generate.py            fetch the pinned npm packages
    tools/countries/generate.py --from DIR use packages already unpacked in
                                           DIR/countries-list, DIR/flag-icons

Writes, replacing what is there:
    assets/countries/countries.json   one object per country, by English name
    assets/countries/flags/<cc>.png   64x48 PNG per country, <cc> lower case
    assets/countries/NOTICE           where the data comes from, with licences

The application only reads the generated files; it never runs this script.
Needs python3, npm (unless --from is given) and rsvg-convert (Debian package
librsvg2-bin). The output depends only on the pinned package versions below,
so running it again without changing them gives the same files.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unicodedata

COUNTRIES_LIST = ("countries-list", "3.4.1")
FLAG_ICONS = ("flag-icons", "7.5.0")

FLAG_WIDTH, FLAG_HEIGHT = 64, 48

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "countries"

# Corrections to the source data, each for a stated reason.
PHONE_OVERRIDES = {
    # The source lists the codes Kosovo used before it got its own; +383 is
    # the one assigned to it and dialled today.
    "XK": "+383",
}
SYMBOL_OVERRIDES = {
    # The setup wizard's built-in default country (Mozambique) uses "MT";
    # choosing Mozambique from the list must give the same store currency.
    "MZN": "MT",
    # The som sign (U+20C0) is too new for the fonts shops have.
    "KGS": "KGS",
}


def fetch_packages(work: pathlib.Path) -> pathlib.Path:
    """npm-packs the pinned packages into work and unpacks each into a folder
    named after the package."""
    for name, version in (COUNTRIES_LIST, FLAG_ICONS):
        out = subprocess.run(
            ["npm", "pack", f"{name}@{version}", "--silent",
             "--pack-destination", str(work)],
            check=True, capture_output=True, text=True).stdout.split()
        tarball = work / out[-1]
        target = work / name
        target.mkdir()
        with tarfile.open(tarball) as tar:
            for member in tar.getmembers():
                # npm tarballs hold everything under "package/"; refuse any
                # member that would land outside the target folder.
                parts = pathlib.PurePosixPath(member.name).parts
                if not parts or parts[0] != "package" or ".." in parts:
                    raise SystemExit(f"unexpected member {member.name!r}")
                if not (member.isfile() or member.isdir()):
                    continue
                member.name = "/".join(parts[1:]) or "."
                tar.extract(member, target)
    return work


def latin_or_sign(text: str) -> bool:
    """True when every letter of text is a Latin letter (digits, currency
    signs and punctuation pass)."""
    for ch in text:
        if unicodedata.category(ch).startswith("L") and \
                "LATIN" not in unicodedata.name(ch, ""):
            return False
    return True


def currency_symbol(code: str, currencies: dict) -> str:
    """The symbol a shop of that currency's own country writes, when it is in
    Latin script or a currency sign; otherwise the international symbol
    (mostly the code itself), which receipts and every font can show."""
    if code in SYMBOL_OVERRIDES:
        return SYMBOL_OVERRIDES[code]
    info = currencies.get(code)
    if info is None:
        return ""
    native = unicodedata.normalize("NFKC", info.get("symbolNative") or "")
    if native and latin_or_sign(native):
        return native
    return unicodedata.normalize("NFKC", info.get("symbol") or "")


def flag_emoji(code: str) -> str:
    return "".join(chr(0x1F1E6 + ord(c) - ord("A")) for c in code)


def sort_key(name: str):
    """English name without accents, case-folded; the name breaks ties."""
    bare = "".join(c for c in unicodedata.normalize("NFKD", name)
                   if not unicodedata.combining(c))
    return (bare.casefold(), name)


def build_entries(countries_dir: pathlib.Path, flags_dir: pathlib.Path):
    countries = json.loads((countries_dir / "countries.min.json").read_text("utf-8"))
    currencies = json.loads((countries_dir / "currencies.min.json").read_text("utf-8"))
    entries = []
    for code, c in countries.items():
        if len(code) != 2 or not code.isascii() or not code.isupper():
            raise SystemExit(f"unexpected country code {code!r}")
        if not (flags_dir / f"{code.lower()}.svg").is_file():
            # Ascension Island and Tristan da Cunha have no flag in the flag
            # set; both belong to Saint Helena, which has its own entry.
            print(f"skipped {code} {c['name']}: no flag", file=sys.stderr)
            continue
        if not c.get("phone"):
            raise SystemExit(f"{code} has no phone code")
        currency = c["currency"][0] if c.get("currency") else None
        entry = {
            "name": unicodedata.normalize("NFC", c["name"]),
            "code": code,
            "phoneCode": PHONE_OVERRIDES.get(code, f"+{c['phone'][0]}"),
            "flagEmoji": flag_emoji(code),
            "nativeName": unicodedata.normalize("NFC", c["native"] or c["name"]),
        }
        if currency:
            entry["currency"] = currency
            entry["currencySymbol"] = currency_symbol(currency, currencies)
        entries.append(entry)
    entries.sort(key=lambda e: sort_key(e["name"]))
    return entries


def write_list(entries):
    lines = [json.dumps(e, ensure_ascii=False, separators=(", ", ": "))
             for e in entries]
    text = "[\n  " + ",\n  ".join(lines) + "\n]\n"
    (OUT / "countries.json").write_text(text, "utf-8")


def write_flags(entries, flags_dir: pathlib.Path):
    target = OUT / "flags"
    if target.exists():
        shutil.rmtree(target)
    target.mkdir(parents=True)
    for e in entries:
        code = e["code"].lower()
        subprocess.run(
            ["rsvg-convert", "--width", str(FLAG_WIDTH), "--height",
             str(FLAG_HEIGHT), "--format", "png",
             "--output", str(target / f"{code}.png"),
             str(flags_dir / f"{code}.svg")],
            check=True)


def write_notice(countries_dir: pathlib.Path, icons_dir: pathlib.Path):
    def section(pkg, what, licence_dir):
        name, version = pkg
        licence = (licence_dir / "LICENSE").read_text("utf-8").strip()
        return (f"{name} {version} (npm package), MIT License\n"
                f"Used for: {what}\n\n{licence}\n")
    text = (
        "The country list (countries.json) and the flag images (flags/) are\n"
        "generated by tools/countries/generate.py from the packages below.\n"
        "Flags are rendered from the packages' SVG files to PNG.\n\n"
        + "=" * 72 + "\n"
        + section(COUNTRIES_LIST, "country names, native names, dialling "
                  "codes, currencies and currency symbols", countries_dir)
        + "=" * 72 + "\n"
        + section(FLAG_ICONS, "flag images (flags/4x3)", icons_dir))
    (OUT / "NOTICE").write_text(text, "utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source", type=pathlib.Path,
                        help="folder holding countries-list/ and flag-icons/")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        source = args.source or fetch_packages(pathlib.Path(tmp))
        countries_dir = source / COUNTRIES_LIST[0]
        icons_dir = source / FLAG_ICONS[0]
        for pkg, folder in ((COUNTRIES_LIST, countries_dir), (FLAG_ICONS, icons_dir)):
            meta = json.loads((folder / "package.json").read_text("utf-8"))
            if meta.get("version") != pkg[1]:
                raise SystemExit(f"{pkg[0]}: expected {pkg[1]}, found {meta.get('version')}")
        svgs = icons_dir / "flags" / "4x3"
        entries = build_entries(countries_dir, svgs)
        OUT.mkdir(parents=True, exist_ok=True)
        write_list(entries)
        write_flags(entries, svgs)
        write_notice(countries_dir, icons_dir)
    print(f"wrote {len(entries)} countries to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
