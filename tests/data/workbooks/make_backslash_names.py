#!/usr/bin/env python3
"""Writes backslash-names.xlsx: xlsxwriter.xlsx as some non-Microsoft writers
pack it, its part names with backslashes between folders and in other letter
cases ("xl\\worksheets\\sheet1.xml", "[content_types].xml",
"xl\\sharedstrings.xml"), and a relationship target with a backslash. Excel
and LibreOffice open such files; the cells are those of xlsxwriter.xlsx.

    python3 tests/data/workbooks/make_backslash_names.py tests/data/workbooks
"""
import pathlib
import sys
import zipfile

RENAMED = {
    "[Content_Types].xml": "[content_types].xml",
    "xl/sharedStrings.xml": "xl/sharedstrings.xml",
    "xl/_rels/workbook.xml.rels": "xl/_rels/Workbook.xml.rels",
}

# A fixed time stamp, so that the file is the same each time it is made.
STAMP = (2024, 3, 5, 12, 0, 0)


def main(folder: pathlib.Path) -> None:
    with zipfile.ZipFile(folder / "xlsxwriter.xlsx") as source, zipfile.ZipFile(
        folder / "backslash-names.xlsx", "w", zipfile.ZIP_DEFLATED
    ) as target:
        for entry in source.infolist():
            content = source.read(entry.filename)
            if entry.filename == "xl/_rels/workbook.xml.rels":
                content = content.replace(b'"worksheets/sheet1.xml"', b'"worksheets\\sheet1.xml"')
            name = RENAMED.get(entry.filename, entry.filename).replace("/", "\\")
            target.writestr(zipfile.ZipInfo(name, STAMP), content, zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_backslash_names.py tests/data/workbooks")
    main(pathlib.Path(sys.argv[1]))
