#!/usr/bin/env python3
"""Checks the localisation tables under data/Localization/ against the languages of Languages.json and against
their users: every key has a non-empty text in every language, is written area first ("level.paused") and is
defined once; a text's "{0}" placeholders are the same in every language; every LocalizedText key of a scene or
prefab under data/ and every key literal the code passes to Text("...") or Format("...") is in a table.
ctest runs it; by hand, from the repository root: python3 tools/l10n/check_tables.py
"""

import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
TABLES = os.path.join(DATA, "Localization")
LANGUAGE_LIST = "Languages.json"
CODE_FOLDERS = ["app", "game", "sdk", "dev"]
KEY = re.compile(r"^[a-z][A-Za-z0-9]*(\.[A-Za-z0-9]+)+$")
PLACEHOLDER = re.compile(r"\{(\d+)\}")
# Text("area.key") / Format("area.key", ...): a call whose first argument is a dotted literal.
CODE_KEY = re.compile(r"(?<![A-Za-z0-9_])(?:Text|Format)\(\s*\"([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9]+)+)\"")


def rel(path):
    return os.path.relpath(path, ROOT)


def pairs_keeping_order(pairs):
    return pairs  # the list itself, so a key written twice stays visible


def load_tables(problems):
    with open(os.path.join(TABLES, LANGUAGE_LIST), encoding="utf-8") as f:
        languages = [entry["name"] for entry in json.load(f)["languages"]]
    texts = {}
    for name in sorted(os.listdir(TABLES)):
        if not name.endswith(".json") or name == LANGUAGE_LIST:
            continue
        path = os.path.join(TABLES, name)
        with open(path, encoding="utf-8") as f:
            entries = json.load(f, object_pairs_hook=pairs_keeping_order)
        for key, by_language in entries:
            where = "%s: %s" % (rel(path), key)
            if key in texts:
                problems.append(where + ": defined twice (also in %s)" % texts[key][0])
                continue
            if not KEY.match(key):
                problems.append(where + ": keys are dotted, area first (\"level.paused\")")
            by_language = dict(by_language) if isinstance(by_language, list) else {}
            for language in languages:
                if not isinstance(by_language.get(language), str) or not by_language[language].strip():
                    problems.append(where + ": no %s text" % language)
            for language in by_language:
                if language not in languages:
                    problems.append(where + ": unknown language " + language)
            english = sorted(PLACEHOLDER.findall(by_language.get("English", "") or ""))
            for language, text in by_language.items():
                if isinstance(text, str) and sorted(PLACEHOLDER.findall(text)) != english:
                    problems.append(where + ": %s placeholders differ from English's" % language)
            texts[key] = (rel(path), by_language)
    return texts


def localized_keys_in(value, found):
    if isinstance(value, dict):
        if value.get("type") == "LocalizedText":
            found.append(value.get("key", ""))
        for item in value.values():
            localized_keys_in(item, found)
    elif isinstance(value, list):
        for item in value:
            localized_keys_in(item, found)


def used_keys():
    """(where, key) for every key the data and the code use."""
    used = []
    for folder, _, names in os.walk(DATA):
        if os.path.normpath(folder) == TABLES:
            continue
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if "LocalizedText" not in text:
                continue
            found = []
            localized_keys_in(json.loads(text), found)
            used += [(rel(path), key) for key in found]
    for top in CODE_FOLDERS:
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        used += [(rel(path), key) for key in CODE_KEY.findall(f.read())]
    return used


def main():
    problems = []
    texts = load_tables(problems)
    used = used_keys()
    for where, key in used:
        if key not in texts:
            problems.append("%s: uses key \"%s\", which no table under data/Localization defines" % (where, key))
    for problem in problems:
        print(problem)
    if problems:
        print("%d localisation problem(s)" % len(problems))
        return 1
    print("%d keys in every language; %d uses found" % (len(texts), len(used)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
