#!/usr/bin/env python3
"""The numbers job done with openpyxl, for the throughput benchmark: for every
cell of every worksheet of each input workbook, keep the digits of the cell's
value, into a new workbook NAME_Extracted.xlsx in OUT_DIR with the sheets in
the same order and every result at its source address.

openpyxl does not format values, so a cell's digits are taken from its value
as Python writes it, not from the text the cell displays: the results differ
where a number format changes the text, the work done per cell does not.
Workbooks are read in read-only and written in write-only mode, openpyxl's
fastest and leanest way. A digit text is written as a number unless the
number would lose its leading zero or some of its digits.

    openpyxl_numbers.py OUT_DIR PATH...   (a folder PATH: its .xlsx files)
"""

import datetime
import os
import re
import sys

import openpyxl

NOT_A_DIGIT = re.compile(r"[^0-9]")


def result_value(value):
    if value is None:
        return None
    # A date without a time shows as one: its digits are the date's.
    if isinstance(value, datetime.datetime) and value.time() == datetime.time():
        value = value.date()
    digits = NOT_A_DIGIT.sub("", str(value))
    if not digits:
        return None
    if len(digits) <= 15 and (digits[0] != "0" or len(digits) == 1):
        return int(digits)
    return digits


def extract(source_path, out_dir):
    source = openpyxl.load_workbook(source_path, read_only=True)
    result = openpyxl.Workbook(write_only=True)
    for sheet in source.worksheets:
        target = result.create_sheet(sheet.title)
        # Rows come from row 1 and column 1 with gaps as None, so appending
        # them keeps every result at its source address.
        for row in sheet.iter_rows(values_only=True):
            target.append([result_value(value) for value in row])
    source.close()
    stem = os.path.splitext(os.path.basename(source_path))[0]
    result.save(os.path.join(out_dir, stem + "_Extracted.xlsx"))


def inputs(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.lower().endswith(".xlsx"):
                    yield os.path.join(path, name)
        else:
            yield path


def main(arguments):
    if len(arguments) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    out_dir = arguments[0]
    for path in inputs(arguments[1:]):
        extract(path, out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
