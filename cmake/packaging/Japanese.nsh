; インストーラーの日本語の文言。English.nsh と同じ名前を持つ。
LangString DREVON_FINISH_TITLE ${LANG_JAPANESE} "Drevon のインストールが完了しました"
LangString DREVON_FINISH_TEXT ${LANG_JAPANESE} "Drevon ${DREVON_VERSION} は $INSTDIR にあります。$\r$\n$\r$\n\
送信機メーカーのユニットを使うには、メーカーの ZantryLib.DLL をこのフォルダーの Drevon.exe の横に\
コピーし、$\"Drevon$\" を起動してください。それまでは $\"Drevon (simulated units)$\" を起動すると、\
4 台の模擬ユニットで Drevon を試せます。$\r$\n$\r$\n\
自作のユニットには $\"Drevon (own units)$\" を起動してください。ボード、ファームウェア、設定は \
docs\diy-unit.txt にあります。"
LangString DREVON_MENU_MAIN ${LANG_JAPANESE} "送信機メーカーのユニット用: $INSTDIR にメーカーの ZantryLib.DLL が必要です。それまでは Drevon (simulated units) を起動してください。"
LangString DREVON_MENU_OWN_UNITS ${LANG_JAPANESE} "自作のユニット用。設定は own-units\ZantryLib.ini (docs\diy-unit.txt を参照)。"
LangString DREVON_MENU_SIMULATOR ${LANG_JAPANESE} "4 台の模擬ユニットとフィールド表示付きの Drevon。機器なしで試せます。"
LangString DREVON_REPLACING ${LANG_JAPANESE} "次の場所の Drevon を置き換えます:"
LangString DREVON_KEPT ${LANG_JAPANESE} "残しました:"
LangString DREVON_LIBRARY_STAYS ${LANG_JAPANESE} "ZantryLib.DLL は $INSTDIR に残ります。これは送信機メーカーのライブラリで、Drevon がインストールしたものではありません。不要なら自分で削除してください。"
