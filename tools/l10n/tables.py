"""The localisation tables (data/Localization/*.json) for the generators that write labels into scenes and
prefabs: each label carries its key in a LocalizedText and, until that sets the player's language, shows the
English text.
"""

import json
import os

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Localization")
_english = None


def english(key):
    """The key's English text; a key no table defines stops the generator, naming it."""
    global _english
    if _english is None:
        _english = {}
        for name in sorted(os.listdir(TABLES)):
            if name.endswith(".json") and name != "Languages.json":
                with open(os.path.join(TABLES, name), encoding="utf-8") as f:
                    for table_key, texts in json.load(f).items():
                        _english.setdefault(table_key, texts.get("English", ""))
    if key not in _english:
        raise SystemExit("no table under data/Localization defines the key \"%s\"" % key)
    return _english[key]


def localized(key):
    """The component that keeps a label's Text in the player's language."""
    return {"type": "LocalizedText", "key": key}
