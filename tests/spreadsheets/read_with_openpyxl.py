"""Reads workbooks with openpyxl, another program's xlsx reader, and prints
for each file its sheet names and the first rows of every sheet as JSON:
{"<file>": {"sheets": [...], "rows": {"<sheet>": [[text, ...], ...]}}}.
A cell without a value prints as ""; every other value as str()."""
import json
import sys

import openpyxl


def main(paths):
    out = {}
    for path in paths:
        book = openpyxl.load_workbook(path, read_only=True)
        rows = {}
        for sheet in book.worksheets:
            first = []
            for row in sheet.iter_rows(min_row=1, max_row=4, values_only=True):
                first.append(["" if v is None else str(v) for v in row])
            rows[sheet.title] = first
        out[path] = {"sheets": book.sheetnames, "rows": rows}
        book.close()
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1:])
