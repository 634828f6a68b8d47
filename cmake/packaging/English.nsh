; The installer's own texts in English; Japanese.nsh holds the same names.
LangString DREVON_FINISH_TITLE ${LANG_ENGLISH} "Drevon is installed"
LangString DREVON_FINISH_TEXT ${LANG_ENGLISH} "Drevon ${DREVON_VERSION} is in $INSTDIR.$\r$\n$\r$\n\
For the transmitter maker's units, copy the maker's ZantryLib.DLL into that folder, beside \
Drevon.exe, and start $\"Drevon$\". Until then, start $\"Drevon (simulated units)$\": four \
simulated units to try Drevon with.$\r$\n$\r$\n\
For units of your own, start $\"Drevon (own units)$\"; the board, its firmware and its \
settings are in docs\diy-unit.txt."
LangString DREVON_MENU_MAIN ${LANG_ENGLISH} "For the transmitter maker's units: needs the maker's ZantryLib.DLL in $INSTDIR. Until then, start Drevon (simulated units)."
LangString DREVON_MENU_OWN_UNITS ${LANG_ENGLISH} "For units of your own, set in own-units\ZantryLib.ini (see docs\diy-unit.txt)."
LangString DREVON_MENU_SIMULATOR ${LANG_ENGLISH} "Drevon with four simulated units and their field view, to try it with no hardware."
LangString DREVON_REPLACING ${LANG_ENGLISH} "Replacing the Drevon in"
LangString DREVON_KEPT ${LANG_ENGLISH} "Kept"
LangString DREVON_LIBRARY_STAYS ${LANG_ENGLISH} "ZantryLib.DLL stays in $INSTDIR: it is the transmitter maker's library, which Drevon did not install. Delete it yourself if you no longer need it."
