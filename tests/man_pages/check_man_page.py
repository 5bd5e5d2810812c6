#!/usr/bin/env python3
"""Every option a program's --help names is an item of its man page's OPTIONS,
with the same value, and the other way round; so are the variables of --help
and the page's ENVIRONMENT. Usage: check_man_page.py PROGRAM PAGE"""
import re
import subprocess
import sys


def help_items(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    options, variables = set(), set()
    for line in text.splitlines():
        # "  --fps N       what it does", or the name alone on its line
        m = re.match(r"^  (-\S+(?: \S+)?)(?:\s{2,}|$)", line)
        if m:
            options.add(re.sub(r",(?=-)", ", ", m.group(1)))
        variables.update(re.findall(r"\b(SHOW_[A-Z_]+)=", line))
    return options, variables


def troff_words(line):
    """The text of one line of a font macro (.B, .BI, .BR, .IR): its words are
    joined without spaces, quoted ones keep theirs."""
    macro, _, rest = line.partition(" ")
    words = re.findall(r'"([^"]*)"|(\S+)', rest)
    text = "".join(quoted or bare for quoted, bare in words) if macro in (".BI", ".BR", ".IR", ".RB", ".RI") \
        else rest.strip('"')
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-").replace("\\e", "\\")


def page_items(page):
    lines = open(page, encoding="utf-8").read().splitlines()
    options, variables, section = set(), set(), ""
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section = line[4:].strip('"')
        elif line == ".TP" and i + 1 < len(lines):
            tag = troff_words(lines[i + 1])
            if section == "OPTIONS":
                options.add(tag)
            elif section == "ENVIRONMENT":
                variables.add(tag)
    return options, variables


def main():
    program, page = sys.argv[1], sys.argv[2]
    help_options, help_variables = help_items(program)
    page_options, page_variables = page_items(page)
    if not help_options:
        sys.exit(f"{program} --help names no option")
    faults = []
    for what, in_help, in_page in (("option", help_options, page_options),
                                   ("variable", help_variables, page_variables)):
        faults += [f"{page}: lacks the {what} '{x}' of --help" for x in sorted(in_help - in_page)]
        faults += [f"{page}: has the {what} '{x}', which --help does not name" for x in sorted(in_page - in_help)]
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"{page}: the same {len(help_options)} options and {len(help_variables)} variables as --help")


if __name__ == "__main__":
    main()
