#!/usr/bin/env python3
"""Reruns make_main_scene.py, make_language_popup.py, make_menu_popups.py and make_control_chooser.py into a
temporary folder and compares with the committed files (the same check as the car templates'). ctest runs it; by hand: python3 tools/scenegen/check_generated.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cargen"))

from check_generated import check  # noqa: E402  (the shared checker lives with the first generator)

if __name__ == "__main__":
    sys.exit(check(HERE, ["make_main_scene.py", "make_language_popup.py", "make_menu_popups.py", "make_control_chooser.py"], []))
