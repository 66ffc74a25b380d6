<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../app/application.cpp" line="+30"/>
        <source>marovel: no display found (DISPLAY=&quot;%1&quot;%2); start it on a desktop or under xvfb-run</source>
        <translation>marovel: ディスプレイが見つかりません (DISPLAY=&quot;%1&quot;%2)。デスクトップ上か xvfb-run の下で起動してください</translation>
    </message>
</context>
<context>
    <name>DataCounter</name>
    <message>
        <location filename="../../view/counter/jackpot_model.cpp" line="+43"/>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Games</source>
        <translation>総回転数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kind</source>
        <translation>種別</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chain</source>
        <translation>連チャン</translation>
    </message>
    <message>
        <location filename="../../view/counter/counter_text.cpp" line="+22"/>
        <source>Games at close</source>
        <translation>最終総回転数</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Games today</source>
        <translation>本日の総回転数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jackpots</source>
        <translation>大当り回数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>First hits</source>
        <translation>初当り回数</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+53"/>
        <source>Kakuhen</source>
        <translation>確変</translation>
    </message>
    <message>
        <location line="-52"/>
        <location line="+53"/>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <location line="-52"/>
        <location line="+53"/>
        <source>Re-lottery</source>
        <translation>再抽選</translation>
    </message>
    <message>
        <location line="-52"/>
        <source>Dry spell now</source>
        <translation>現在のはまり</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Dry spell at close</source>
        <translation>最終はまり</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Longest dry spell</source>
        <translation>最大はまり</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Longest chain</source>
        <translation>最大連チャン</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Highest</source>
        <translation>最高</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lowest</source>
        <translation>最低</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>First-hit odds</source>
        <translation>初当り確率</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <location line="+2"/>
        <source>%1 (true %2)</source>
        <translation>%1 (実質 %2)</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Combined odds</source>
        <translation>合成確率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Odds in kakuhen mode</source>
        <translation>確変中の大当り確率</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Label odds</source>
        <translation>表記と実質</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>label %1 &amp; %2, true %3 &amp; %4: the label is printed, the true odds follow from the rules</source>
        <translation>表記 %1 ＆ %2、実質 %3 ＆ %4: 表記は台に書かれた値、実質は抽選の規則から出る値です</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>within chance</source>
        <translation>偶然の範囲内</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>above chance (p %1)</source>
        <translation>偶然の範囲より上 (p %1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>below chance (p %1)</source>
        <translation>偶然の範囲より下 (p %1)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Today</source>
        <translation>本日</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yesterday</source>
        <translation>前日</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Day before</source>
        <translation>前々日</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n days ago</source>
        <translation>
            <numerusform>%n日前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+17"/>
        <source>The disk is full: %n game(s) wait in memory and are written when there is room.</source>
        <translation>
            <numerusform>ディスクがいっぱいです: %n ゲームがメモリーで待機中で、空きができしだい書き込まれます。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>Another window holds the history: %n game(s) wait in memory.</source>
        <translation>
            <numerusform>別のウィンドウが履歴を使用中です: %n ゲームがメモリーで待機中です。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The history was written by a newer Marovel: this run&apos;s games are not kept.</source>
        <translation>履歴は新しい版の Marovel で書かれています: 今回のゲームは保存されません。</translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>The history cannot be written (%1): %n game(s) wait in memory.</source>
        <translation>
            <numerusform>履歴を書き込めません (%1): %n ゲームがメモリーで待機中です。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The history file was damaged or not a history; it was moved to %1 and a new history began.</source>
        <translation>履歴ファイルが壊れているか履歴ではなかったため、%1 に移し、新しい履歴を始めました。</translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%n game(s) could not be kept.</source>
        <translation>
            <numerusform>%n ゲームを保存できませんでした。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../view/counter/counter_graphs.cpp" line="+82"/>
        <source>grey: the dry spell now; newest at the right</source>
        <translation>灰色: 現在のはまり、右が最新</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>games today</source>
        <translation>本日の回転数</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>band: mean ± 2 standard deviations; the day is %1</source>
        <translation>帯: 理論の平均 ± 標準偏差2つ分。この日は%1</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>re-lottery</source>
        <translation>再抽選</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>kakuhen</source>
        <translation>確変</translation>
    </message>
</context>
<context>
    <name>Speed</name>
    <message>
        <location filename="../../view/speed.cpp" line="+43"/>
        <source>Max</source>
        <translation>最高速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>×%1</source>
        <translation>×%1</translation>
    </message>
</context>
<context>
    <name>marovel::app</name>
    <message>
        <location filename="../../app/options.cpp" line="+111"/>
        <location line="+16"/>
        <source>marovel: %1 (see --help)</source>
        <translation>marovel: %1 (--help を参照)</translation>
    </message>
    <message>
        <location line="-108"/>
        <source>Opens the machine window. With no option it opens in its start state and plays on the real clock with clock-seeded draws. End or the window&apos;s close box ends the program.

Keys:
  Space   pauses and resumes (before play begins, presses a focused Start)
  + or =  plays faster: speed 1, 2, 5, 10, 50, max
  -       plays slower
  N       skips to the next reach: max until the game that brings one starts, then the speed from before
  J       skips to the next jackpot, the same way
  D       opens or closes the data counter
  F       Reduce flashing: the lights change at most three times a second
  F12     saves a screenshot of the machine to the Pictures folder
  F1 or ? shows and hides the help over the machine
  Escape  closes the help, then the data counter
  Ctrl+Q  ends the program, as End does
  Shift+F10 or the Menu key opens the context menu
The context menu (right click) holds every control, Help, About and Quit.</source>
        <translation>台のウィンドウを開きます。オプションを付けなければ、初期状態で開き、時計から種を取った抽選で実時間で遊技します。End またはウィンドウを閉じるボタンでプログラムが終了します。

キー:
  Space   一時停止と再開（遊技が始まる前は、フォーカスのある Start を押します）
  + か =  速くします: 速度 1、2、5、10、50、max
  -       遅くします
  N       次のリーチまでスキップ: リーチが来るゲームが始まるまで max、その後は元の速度
  J       次の大当りまで同じようにスキップ
  D       データカウンターを開閉します
  F       点滅を抑える: ランプの変化を 1 秒に 3 回までにします
  F12     台のスクリーンショットをピクチャフォルダーに保存します
  F1 か ? 台の上のヘルプを表示・非表示にします
  Escape  ヘルプを閉じ、次にデータカウンターを閉じます
  Ctrl+Q  End と同じくプログラムを終了します
  Shift+F10 かメニューキー  右クリックのメニューを開きます
右クリックのメニューにすべての操作、ヘルプ、バージョン情報、終了があります。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Shows this help and ends.</source>
        <translation>このヘルプを表示して終了します。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the version and ends.</source>
        <translation>バージョンを表示して終了します。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Draws from the seeded source: the course of machine 0 of marovel-sim --seed S.</source>
        <translation>シード S の乱数で抽選します。marovel-sim --seed S の台 0 と同じ展開になります。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Draws from a draw script in marovel-sim&apos;s --draw-script format (lines &quot;n v&quot;).</source>
        <translation>marovel-sim の --draw-script 形式 (&quot;n v&quot; の行) の抽選スクリプトから抽選します。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Presses Start at launch (machine time 0).</source>
        <translation>起動と同時に Start を押します (台の時刻 0)。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Plays at speed X: 1 (default), 2, 5, 10, 50 or max.</source>
        <translation>速度 X で遊技します: 1 (既定)、2、5、10、50 または max。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ends the program with status 0 once N games have ended.</source>
        <translation>N ゲームが終わったら終了ステータス 0 で終了します。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Plays at max until game G starts, then at the chosen speed (1 by default).</source>
        <translation>ゲーム G が始まるまで max で進め、その後は選んだ速度 (既定は 1) で遊技します。</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Plays the machine of the machine file FILE, as marovel-sim --machine does (default: the built-in Marovel).</source>
        <translation>機械ファイル FILE の台を遊びます (marovel-sim --machine と同じ。既定は内蔵の Marovel)。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Writes one JSON line per ended game to FILE, as marovel-sim --trace does.</source>
        <translation>終わったゲームごとに JSON を 1 行ずつ FILE に書き出します (marovel-sim --trace と同じ形式)。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Reduce flashing: the title and frame lights change at most three times a second (remembered; the machine plays as ever).</source>
        <translation>点滅を抑える: タイトルと枠のランプの変化を毎秒 3 回までにします (設定は保存され、台の動きは変わりません)。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keeps the history of games in DIR/history.sqlite (default: the application data folder).</source>
        <translation>ゲームの履歴を DIR/history.sqlite に保存します (既定: アプリケーションのデータフォルダー)。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Writes the history&apos;s games to FILE as CSV and ends, without a window.</source>
        <translation>履歴のゲームを CSV として FILE に書き出して終了します (ウィンドウは開きません)。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>With --export-csv: only the games of local day D (YYYY-MM-DD); all days without it.</source>
        <translation>--export-csv と共に: 現地時間の日 D (YYYY-MM-DD) のゲームだけを書き出します。指定しなければ全日です。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keeps the history near SIZE (such as 500M or 2G; 2G at first, then as last given): past it the oldest days are kept as day summaries with all their figures.</source>
        <translation>履歴を SIZE 前後に保ちます（500M、2G など。初めは 2G、以後は最後に指定した値）。超えると古い日から、すべての数値を残した日ごとのまとめになります。</translation>
    </message>
    <message>
        <location line="+135"/>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>想定外の引数 &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--%1 is given more than once</source>
        <translation>--%1 が 2 回以上指定されています</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>--seed needs a whole number from 0 to 2^64 - 1, not &quot;%1&quot;</source>
        <translation>--seed には 0 から 2^64 - 1 までの整数を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--replay needs a file name</source>
        <translation>--replay にはファイル名が必要です</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--seed and --replay both choose the draws; give one of them</source>
        <translation>--seed と --replay はどちらも抽選を決めます。どちらか一方を指定してください</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--speed needs 1, 2, 5, 10, 50 or max, not &quot;%1&quot;</source>
        <translation>--speed には 1、2、5、10、50 または max を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--games needs a whole number of 1 or more, not &quot;%1&quot;</source>
        <translation>--games には 1 以上の整数を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--watch-from needs a game number of 1 or more, not &quot;%1&quot;</source>
        <translation>--watch-from には 1 以上のゲーム番号を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--trace needs a file name</source>
        <translation>--trace にはファイル名が必要です</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>--data-dir needs a folder</source>
        <translation>--data-dir にはフォルダーが必要です</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--export-csv needs a file name</source>
        <translation>--export-csv にはファイル名が必要です</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--history-budget needs a size of 1M or more, such as 500M or 2G, not &quot;%1&quot;</source>
        <translation>--history-budget には 500M や 2G のような 1M 以上の大きさを指定してください（&quot;%1&quot; ではなく）</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--day goes with --export-csv</source>
        <translation>--day は --export-csv と共に指定してください</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--day needs a date of the form YYYY-MM-DD, not &quot;%1&quot;</source>
        <translation>--day には YYYY-MM-DD 形式の日付を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location filename="../../app/session.cpp" line="+103"/>
        <source>The settings cannot be saved to %1; what is changed now holds until the end of this run.</source>
        <translation>設定を %1 に保存できません。今回変更した設定は、終了するまでの間だけ有効です。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>--data-dir %1 is not a folder</source>
        <translation>--data-dir %1 はフォルダーではありません</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>cannot read the draw script %1</source>
        <translation>抽選スクリプト %1 を読めません</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>cannot write the trace to %1</source>
        <translation>トレースを %1 に書き込めません</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: ending as End does</source>
        <translation>%1: End と同じく終了します</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>writing the trace to %1 failed</source>
        <translation>トレースの %1 への書き込みに失敗しました</translation>
    </message>
    <message>
        <location filename="../../app/history_panel.cpp" line="+55"/>
        <source>the draw script %1 is the history&apos;s own file; give another --replay or --data-dir</source>
        <translation>抽選スクリプト %1 は履歴ファイルそのものです。別の --replay か --data-dir を指定してください</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 %2 would write over the history %3; nothing was written</source>
        <translation>%1 %2 は履歴 %3 を上書きしてしまいます。何も書き込んでいません</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 %2 would write over the draw script; nothing was written</source>
        <translation>%1 %2 は抽選スクリプトを上書きしてしまいます。何も書き込んでいません</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 is kept as a day summary: its games are not in the CSV, only each launch&apos;s last game of that day</source>
        <translation>%1 は日ごとのまとめとして保存されています。その日のゲームは CSV に含まれず、各起動のその日最後のゲームだけが含まれます</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>writing the CSV to standard output failed</source>
        <translation>CSV を標準出力に書き込めませんでした</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>there is no history at %1</source>
        <translation>%1 に履歴がありません</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>the history at %1 cannot be read: %2</source>
        <translation>%1 の履歴を読めません: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>writing the CSV to %1 failed: %2</source>
        <translation>CSV を %1 に書き込めませんでした: %2</translation>
    </message>
</context>
<context>
    <name>marovel::app::HistoryPanel</name>
    <message>
        <location line="+41"/>
        <source>Data counter</source>
        <translation>データカウンター</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>%1 games were not kept in the history: %2</source>
        <translation>%1 ゲームが履歴に保存されませんでした: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>History: %1</source>
        <translation>履歴: %1</translation>
    </message>
</context>
<context>
    <name>marovel::view::DataCounter</name>
    <message>
        <location filename="../../view/counter/counter_window.cpp" line="+196"/>
        <source>Jackpot history</source>
        <translation>大当り履歴</translation>
    </message>
    <message>
        <location line="-54"/>
        <source>Data counter - Marovel</source>
        <translation>データカウンター - Marovel</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>Games between the last 20 jackpots</source>
        <translation>直近 20 回の大当りの回転数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slump graph</source>
        <translation>スランプグラフ</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>&amp;Counter</source>
        <translation>カウンター(&amp;C)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the day as &amp;CSV...</source>
        <translation>この日を CSV に書き出す(&amp;C)...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the &amp;slump graph...</source>
        <translation>スランプグラフを書き出す(&amp;S)...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>C&amp;lose</source>
        <translation>閉じる(&amp;L)</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>No games have been kept yet.</source>
        <translation>まだ保存されたゲームはありません。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The history cannot be read: %1</source>
        <translation>履歴を読めません: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No games yet today: Start plays them.</source>
        <translation>本日はまだ遊技がありません: Start で遊技が始まります。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No games on this day.</source>
        <translation>この日の遊技はありません。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>This day is kept as a summary: its figures are whole, its games no longer one by one.</source>
        <translation>この日は日ごとのまとめとして保存されています。数値はすべて残っていますが、ゲームごとの記録はもうありません。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Slump graph %1</source>
        <translation>スランプグラフ %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Export the day as CSV</source>
        <translation>この日を CSV に書き出す</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The day could not be written to %1.</source>
        <translation>この日を %1 に書き込めませんでした。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Export the slump graph</source>
        <translation>スランプグラフを書き出す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PNG pictures (*.png);;SVG pictures (*.svg)</source>
        <translation>PNG 画像 (*.png);;SVG 画像 (*.svg)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The slump graph could not be written to %1.</source>
        <translation>スランプグラフを %1 に書き込めませんでした。</translation>
    </message>
</context>
<context>
    <name>marovel::view::DrawFailure</name>
    <message>
        <location filename="../../view/draw_failure.cpp" line="+29"/>
        <source>The draw script has run out: the machine stopped after game %1.</source>
        <translation>抽選スクリプトが尽きました: ゲーム %1 の後で台を止めました。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The draw script does not fit this machine: nothing more is played.</source>
        <translation>抽選スクリプトがこの台に合いません: これ以上は遊技しません。</translation>
    </message>
</context>
<context>
    <name>marovel::view::MachineWindow</name>
    <message>
        <location filename="../../view/machine_window.cpp" line="+166"/>
        <source>ST %1</source>
        <translation>ST %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Jitan %1</source>
        <translation>時短 %1</translation>
    </message>
</context>
<context>
    <name>marovel::view::PlayControls</name>
    <message>
        <location filename="../../view/play_controls.cpp" line="+46"/>
        <location line="+139"/>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location line="-134"/>
        <source>Faster</source>
        <translation>速く</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Slower</source>
        <translation>遅く</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>×1 (real time)</source>
        <translation>×1 (実時間)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Skip to the next reach</source>
        <translation>次のリーチまでスキップ</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Skip to the next jackpot</source>
        <translation>次の大当りまでスキップ</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>Paused</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>→ reach</source>
        <translation>→ リーチ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>→ jackpot</source>
        <translation>→ 大当り</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>→ game %1</source>
        <translation>→ ゲーム %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
</context>
<context>
    <name>marovel::view::WindowKeys</name>
    <message>
        <location filename="../../view/window_keys.cpp" line="+22"/>
        <source>Start button, or Space on it</source>
        <translation>Start ボタン (フォーカス中は Space)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>begins play</source>
        <translation>遊技を始める</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End button, close box, Ctrl+Q</source>
        <translation>End ボタン、閉じるボタン、Ctrl+Q</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ends the program</source>
        <translation>終了する</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>pauses and resumes once play has begun</source>
        <translation>遊技中の一時停止と再開</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>+ / -</source>
        <translation>+ / -</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>the next speed up or down: 1, 2, 5, 10, 50, max</source>
        <translation>速度を上げる・下げる: 1、2、5、10、50、最高速</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>skips to the next reach</source>
        <translation>次のリーチまでスキップ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>J</source>
        <translation>J</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>skips to the next jackpot</source>
        <translation>次の大当りまでスキップ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>opens and closes the data counter</source>
        <translation>データカウンターを開く・閉じる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Reduce flashing: the lights change at most three times a second</source>
        <translation>点滅を抑える: ランプの変化を毎秒 3 回までに</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>saves a screenshot of the machine to Pictures</source>
        <translation>台のスクリーンショットをピクチャフォルダーに保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F1, ?</source>
        <translation>F1、?</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>shows and hides this help</source>
        <translation>このヘルプを表示・非表示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>closes the help, then the data counter</source>
        <translation>ヘルプを閉じる、次にデータカウンターを閉じる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shift+F10, Menu key, right click</source>
        <translation>Shift+F10、メニューキー、右クリック</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the context menu: every control, Help, About, Quit</source>
        <translation>コンテキストメニュー: すべての操作、ヘルプ、情報、終了</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Start</source>
        <translation>Start を押す</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reduce flashing</source>
        <translation>点滅を抑える</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Save a screenshot</source>
        <translation>スクリーンショットを保存</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+117"/>
        <source>About Marovel</source>
        <translation>Marovel について</translation>
    </message>
    <message>
        <location line="-115"/>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Keys</source>
        <translation>キー</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The machine plays by itself; the keys change only how it is shown.</source>
        <translation>台は自動で遊技します。キーが変えるのは表示のしかただけです。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F1 or Escape closes this help.</source>
        <translation>F1 か Escape でこのヘルプを閉じます。</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Screenshot saved to %1</source>
        <translation>スクリーンショットを %1 に保存しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The screenshot could not be written to %1</source>
        <translation>スクリーンショットを %1 に書き込めませんでした</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The lights flash quickly. F or the context menu&apos;s Reduce flashing calms them.</source>
        <translation>ランプが速く点滅します。F キーかメニューの「点滅を抑える」で抑えられます。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;A simulator of a digital pachinko machine&apos;s reel display.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later. This program comes with no warranty; you may redistribute it under the terms of the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;).&lt;/p&gt;</source>
        <translation>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;デジタルパチンコ台のリール表示のシミュレーターです。&lt;/p&gt;&lt;p&gt;ライセンス: GPL-3.0-or-later。このプログラムは無保証です。GNU 一般公衆利用許諾書 第 3 版以降の条件で再頒布できます (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;)。&lt;/p&gt;</translation>
    </message>
</context>
</TS>
