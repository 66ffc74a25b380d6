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
        <location line="+2"/>
        <source>Games since last</source>
        <translation>回転数</translation>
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
        <location filename="../../view/counter/counter_text.cpp" line="+25"/>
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
        <location line="+33"/>
        <source>Jackpots</source>
        <translation>大当たり回数</translation>
    </message>
    <message>
        <location line="-32"/>
        <location line="+33"/>
        <source>First hits</source>
        <translation>初当り回数</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+63"/>
        <source>Kakuhen</source>
        <translation>確変</translation>
    </message>
    <message>
        <location line="-62"/>
        <location line="+63"/>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <location line="-62"/>
        <location line="+63"/>
        <source>Re-lottery</source>
        <translation>再抽選</translation>
    </message>
    <message>
        <location line="-62"/>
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
        <location line="+30"/>
        <source>Longest dry spell</source>
        <translation>最大はまり</translation>
    </message>
    <message>
        <location line="-29"/>
        <location line="+29"/>
        <source>Longest chain</source>
        <translation>最大連チャン</translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+27"/>
        <source>Points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <location line="-26"/>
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
        <location line="+25"/>
        <source>First-hit odds</source>
        <translation>初当り確率</translation>
    </message>
    <message>
        <location line="-24"/>
        <location line="+3"/>
        <location line="+2"/>
        <source>%1 (true %2)</source>
        <translation>%1 (実質 %2)</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+21"/>
        <source>Combined odds</source>
        <translation>合成確率</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>Odds in kakuhen mode</source>
        <translation>確変中の大当たり確率</translation>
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
        <source>the odds seen alone: the true odds follow from the rules of the machine played now, and this is another</source>
        <translation>見えた確率のみ: 実質の確率は今遊んでいる台の規則から出る値で、この台はそれとは別の台です</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Days with games</source>
        <translation>稼働日数</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Games</source>
        <translation>総回転数</translation>
    </message>
    <message>
        <location line="+36"/>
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
    <message numerus="yes">
        <location line="+10"/>
        <source>better than %1% of days of %Ln games</source>
        <translation>
            <numerusform>%Ln回転の日の%1%より上</numerusform>
        </translation>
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
        <source>grey: the dry spell at close; newest at the right</source>
        <translation>灰色: 最終はまり、右が最新</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>grey: the dry spell now; newest at the right</source>
        <translation>灰色: 現在のはまり、右が最新</translation>
    </message>
    <message>
        <location line="+101"/>
        <source>points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>games today</source>
        <translation>本日の回転数</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>band: 95% of days, exact; the day is %1</source>
        <translation>帯: 同じ回転数の日の95%（厳密）。この日は%1</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>games of the day</source>
        <translation>回転数</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>games of the launch</source>
        <translation>回転数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>band: 95% of days, exact; the launch is %1</source>
        <translation>帯: 同じ回転数の日の95%（厳密）。この起動は%1</translation>
    </message>
    <message>
        <location line="+28"/>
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
        <location line="-12"/>
        <source>The settings in %1 cannot be read (%2): this run keeps the defaults and leaves the file as it is; no budget is applied to the history unless --history-budget is given</source>
        <translation>設定ファイル %1 を読めません (%2)。この実行では既定の設定を使い、ファイルはそのままにします。--history-budget を指定しない限り、履歴に上限は適用しません</translation>
    </message>
    <message>
        <source>The settings in %1 hold values that cannot be read (%2): the defaults stand for them</source>
        <translation>%1 の設定には読めない値があります (%2): それらは既定値になります</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: ending as End does</source>
        <translation>%1: End と同じく終了します</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>the display went away: ending as End does</source>
        <translation>画面が失われました。End と同じく終了します</translation>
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
        <location line="+4"/>
        <source>%1 %2 would write over a file the history %3 is read with; nothing was written</source>
        <translation>%1 %2 は履歴 %3 を読むのに使うファイルを上書きしてしまいます。何も書き込んでいません</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 %2 would write over the settings; nothing was written</source>
        <translation>%1 %2 は設定ファイルを上書きしてしまいます。何も書き込んでいません</translation>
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
        <location line="+6"/>
        <source>%1 is kept as a summary up to %2: its games before then are not in the CSV, only each launch&apos;s last game before it</source>
        <translation>%1 は %2 までがまとめとして保存されています。それより前のゲームは CSV に含まれず、各起動のそれより前の最後のゲームだけが含まれます</translation>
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
    <message>
        <source>Opens the machine window. With no option it opens in its start state and plays on the real clock with clock-seeded draws. End or the window&apos;s close box ends the program.</source>
        <translation>台のウィンドウを開きます。オプションを付けなければ、初期状態で開き、時計から種を取った抽選で実時間で遊技します。End またはウィンドウを閉じるボタンでプログラムが終了します。</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>キー:</translation>
    </message>
</context>
<context>
    <name>marovel::app::HistoryPanel</name>
    <message>
        <location line="+44"/>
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
        <location filename="../../view/counter/counter_window.cpp" line="+242"/>
        <source>Jackpot history</source>
        <translation>大当たり履歴</translation>
    </message>
    <message>
        <location line="-86"/>
        <source>Data counter - Marovel</source>
        <translation>データカウンター - Marovel</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Watched games only</source>
        <translation>見ていたゲームのみ</translation>
    </message>
    <message>
        <source>Machine shown</source>
        <translation>表示中の台</translation>
    </message>
    <message>
        <source>The machine whose games the counter shows</source>
        <translation>カウンターがゲームを表示している台</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>台</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Leaves out the games played above speed 10 or skipped through</source>
        <translation>10倍速より速く遊んだゲームとスキップしたゲームを除きます</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Games between the last 20 jackpots</source>
        <translation>直近 20 回の大当たりの回転数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slump graph</source>
        <translation>スランプグラフ</translation>
    </message>
    <message>
        <location line="+43"/>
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
        <location line="+266"/>
        <source>No games have been kept yet.</source>
        <translation>まだ保存されたゲームはありません。</translation>
    </message>
    <message>
        <location line="-138"/>
        <location line="+95"/>
        <location line="+45"/>
        <source>The history cannot be read: %1</source>
        <translation>履歴を読めません: %1</translation>
    </message>
    <message>
        <location line="-368"/>
        <source>The day shown; the days that hold games are marked in the calendar</source>
        <translation>表示中の日。ゲームのある日はカレンダーに印が付きます</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Day</source>
        <translation>日別</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>Week</source>
        <translation>週</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All time</source>
        <translation>累計</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+81"/>
        <source>A stretch of days adds up its days as each was counted: a dry spell or a chain is the longest one day saw.</source>
        <translation>期間の値は各日の集計の合計です。はまりと連チャンは1日の中での最大です。</translation>
    </message>
    <message>
        <location line="-75"/>
        <source>Totals</source>
        <translation>集計</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Each launch of the machine, newest first; double-click one for its slump graph.</source>
        <translation>台の起動ごと、新しい順。ダブルクリックでその起動のスランプグラフ。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Length</source>
        <translation>時間</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Games</source>
        <translation>総回転数</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Jackpots</source>
        <translation>大当たり</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Launches</source>
        <translation>起動履歴</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Week %1 to %2, month %3, year %4</source>
        <translation>週 %1〜%2、月 %3、年 %4</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>%n day(s) kept as summaries, whose watched games were not told apart, are left out.</source>
        <translation>
            <numerusform>集計として保存され、見ていたゲームが区別されていない %n 日は除いています。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1 d %2</source>
        <translation>%1日 %2</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Slump graph of the launch of %1</source>
        <translation>%1 の起動のスランプグラフ</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>This day is kept as a summary of all its games: its watched games are not told apart.</source>
        <translation>この日は全ゲームの集計として保存されています: 見ていたゲームは区別されていません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No games watched on this day: the games played above speed 10 or skipped through are left out.</source>
        <translation>この日に見ていたゲームはありません: 10倍速より速く遊んだゲームとスキップしたゲームは除いています。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No games yet today: Start plays them.</source>
        <translation>本日はまだ遊技がありません: Start で遊技が始まります。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No games on this day.</source>
        <translation>この日の遊技はありません。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>This day is kept as a summary: its figures are whole, its games no longer one by one.</source>
        <translation>この日は日ごとのまとめとして保存されています。数値はすべて残っていますが、ゲームごとの記録はもうありません。</translation>
    </message>
    <message>
        <location line="+25"/>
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
        <location line="+142"/>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location line="-137"/>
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
        <translation>次の大当たりまでスキップ</translation>
    </message>
    <message>
        <location line="+98"/>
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
        <translation>→ 大当たり</translation>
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
        <location line="+0"/>
        <source>begins play</source>
        <translation>遊技を始める</translation>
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
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>J</source>
        <translation>J</translation>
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
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>closes the help, then the data counter</source>
        <translation>ヘルプを閉じる、次にデータカウンターを閉じる</translation>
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
        <location line="+9"/>
        <source>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;A simulator of a digital pachinko machine&apos;s reel display.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later. This program comes with no warranty; you may redistribute it under the terms of the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;).&lt;/p&gt;</source>
        <translation>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;デジタルパチンコ台のリール表示のシミュレーターです。&lt;/p&gt;&lt;p&gt;ライセンス: GPL-3.0-or-later。このプログラムは無保証です。GNU 一般公衆利用許諾書 第 3 版以降の条件で再頒布できます (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;)。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Start button, or Enter or Space on it</source>
        <translation>Start ボタン (フォーカス中は Enter か Space)</translation>
    </message>
    <message>
        <source>End button, close box</source>
        <translation>End ボタン、閉じるボタン</translation>
    </message>
    <message>
        <source>ends the program at once (Enter on End does not)</source>
        <translation>すぐに終了する (End 上の Enter では終了しない)</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>ends the program, as End does</source>
        <translation>End と同じく終了する</translation>
    </message>
    <message>
        <source>+ or =</source>
        <translation>+ または =</translation>
    </message>
    <message>
        <source>plays faster: speed 1, 2, 5, 10, 50, max</source>
        <translation>速度を上げる: 1、2、5、10、50、最高速</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>plays slower</source>
        <translation>速度を下げる</translation>
    </message>
    <message>
        <source>skips to the next reach: max until the game that brings one starts, then the speed from before</source>
        <translation>次のリーチまでスキップ: リーチのあるゲームが始まるまで最高速、その後は元の速度</translation>
    </message>
    <message>
        <source>skips to the next jackpot, the same way</source>
        <translation>次の大当たりまで同じようにスキップ</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>turns the sound on and off (off at first)</source>
        <translation>音のオン・オフ (初めはオフ)</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>the sound&apos;s volume in turn: soft, middle, loud</source>
        <translation>音量を順に切り替える: 小、中、大</translation>
    </message>
    <message>
        <source>F1 or ?</source>
        <translation>F1 または ?</translation>
    </message>
    <message>
        <source>shows and hides the help over the machine</source>
        <translation>台の上のヘルプを表示・非表示</translation>
    </message>
    <message>
        <source>Shift+F10 or the Menu key</source>
        <translation>Shift+F10 またはメニューキー</translation>
    </message>
    <message>
        <source>opens the context menu (a right click too): every control, Help, About, Quit</source>
        <translation>コンテキストメニューを開く (右クリックでも): すべての操作、ヘルプ、情報、終了</translation>
    </message>
    <message>
        <source>reach (リーチ)</source>
        <translation>リーチ</translation>
    </message>
    <message>
        <source>the left and right reels stop on the same symbol while the centre one still spins</source>
        <translation>左と右のリールが同じ図柄で止まり、中のリールがまだ回っている状態</translation>
    </message>
    <message>
        <source>jackpot (大当たり)</source>
        <translation>大当たり</translation>
    </message>
    <message>
        <source>the centre reel stops on that symbol too; it pays 370 points</source>
        <translation>中のリールもその図柄で止まること。370 ポイントの払い出し</translation>
    </message>
    <message>
        <source>kakuhen (確変)</source>
        <translation>確変</translation>
    </message>
    <message>
        <source>&quot;probability change&quot;: after a jackpot on 1, 3, 5, 7 or 9, games are free and jackpots come about eight times as often, until a jackpot on another symbol</source>
        <translation>確率変動: 1、3、5、7、9 の大当たりの後、ゲームは無料になり、大当たりが約 8 倍来やすくなる。ほかの図柄の大当たりまで続く</translation>
    </message>
    <message>
        <source>re-lottery (再抽選)</source>
        <translation>再抽選</translation>
    </message>
    <message>
        <source>after a jackpot on another symbol, one chance in five that kakuhen mode comes anyway; （再抽選数） counts them</source>
        <translation>ほかの図柄の大当たりの後、5 回に 1 回は確変になる抽選。（再抽選数）がその回数</translation>
    </message>
    <message>
        <source>総回転数, 現在はまり数</source>
        <translation>総回転数、現在はまり数</translation>
    </message>
    <message>
        <source>games played, and games since the last jackpot (the dry spell)</source>
        <translation>遊技したゲーム数と、最後の大当たりからのゲーム数 (はまり)</translation>
    </message>
    <message>
        <source>ノーマル, スーパー, 予告スーパー 当たり/はずれ</source>
        <translation>ノーマル、スーパー、予告スーパー 当たり/はずれ</translation>
    </message>
    <message>
        <source>reaches by kind (normal, super, notice super) and outcome (hit/miss)</source>
        <translation>リーチの種類 (ノーマル、スーパー、予告スーパー) と結果 (当たり/はずれ)</translation>
    </message>
    <message>
        <source>確変当たり, 通常当たり, ポイント</source>
        <translation>確変当たり、通常当たり、ポイント</translation>
    </message>
    <message>
        <source>jackpots with and without kakuhen mode, and the points</source>
        <translation>確変になった大当たりとならなかった大当たり、そしてポイント</translation>
    </message>
    <message>
        <source>Reduce flashing on</source>
        <translation>点滅を抑える: オン</translation>
    </message>
    <message>
        <source>Reduce flashing off</source>
        <translation>点滅を抑える: オフ</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>用語</translation>
    </message>
    <message>
        <source>The lights flash quickly: F (Reduce flashing) calms them. Sound is off: S turns it on.</source>
        <translation>ランプが速く点滅します。F (点滅を抑える) で落ち着きます。音はオフです。S でオンになります。</translation>
    </message>
</context>
<context>
    <name>marovel::view::MachineAccessible</name>
    <message>
        <source>Left reel</source>
        <translation>左リール</translation>
    </message>
    <message>
        <source>Centre reel</source>
        <translation>中リール</translation>
    </message>
    <message>
        <source>Right reel</source>
        <translation>右リール</translation>
    </message>
</context>
<context>
    <name>marovel::view::Part</name>
    <message>
        <source>symbol %1</source>
        <translation>図柄 %1</translation>
    </message>
</context>
<context>
    <name>marovel::view::Sound</name>
    <message>
        <source>Sound</source>
        <translation>音</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>音: オン</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>音: オフ</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>小</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Loud</source>
        <translation>大</translation>
    </message>
    <message>
        <source>Volume: soft</source>
        <translation>音量: 小</translation>
    </message>
    <message>
        <source>Volume: middle</source>
        <translation>音量: 中</translation>
    </message>
    <message>
        <source>Volume: loud</source>
        <translation>音量: 大</translation>
    </message>
</context>
<context>
    <name>marovel::view</name>
    <message>
        <source>No jackpot yet.</source>
        <translation>まだ大当たりはありません。</translation>
    </message>
    <message>
        <source>Games between the day&apos;s last jackpots, oldest first: %1. The longest: %2.</source>
        <translation>その日の直近の大当たりの間のゲーム数 (古い順): %1。最長: %2。</translation>
    </message>
    <message>
        <source>No game yet.</source>
        <translation>まだゲームはありません。</translation>
    </message>
    <message>
        <source>Games: %1. Points now %2, from 0 at opening; highest %3, lowest %4. Jackpots marked: %5.</source>
        <translation>ゲーム数: %1。ポイントは開店時の 0 から現在 %2、最高 %3、最低 %4。大当たりの印: %5。</translation>
    </message>
    <message>
        <source>No jackpot in this launch.</source>
        <translation>この起動では大当たりはありません。</translation>
    </message>
    <message>
        <source>No jackpot that day.</source>
        <translation>この日は大当たりはありませんでした。</translation>
    </message>
    <message>
        <source>No game in this launch.</source>
        <translation>この起動ではゲームはありません。</translation>
    </message>
    <message>
        <source>No game that day.</source>
        <translation>この日はゲームはありませんでした。</translation>
    </message>
    <message>
        <source>Games: %1. Points at the launch&apos;s end %2, from 0 at its start; highest %3, lowest %4. Jackpots marked: %5.</source>
        <translation>ゲーム数: %1。ポイントは起動時の 0 から終了時 %2、最高 %3、最低 %4。大当たりの印: %5。</translation>
    </message>
    <message>
        <source>Games: %1. Points at the close %2, from 0 at opening; highest %3, lowest %4. Jackpots marked: %5.</source>
        <translation>ゲーム数: %1。ポイントは開店時の 0 から閉店時 %2、最高 %3、最低 %4。大当たりの印: %5。</translation>
    </message>
</context>
</TS>
