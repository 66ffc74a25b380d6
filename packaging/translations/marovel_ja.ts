<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../app/application.cpp" line="+31"/>
        <source>marovel: no display found (DISPLAY=&quot;%1&quot;%2); start it on a desktop or under xvfb-run</source>
        <translation>marovel: ディスプレイが見つかりません (DISPLAY=&quot;%1&quot;%2)。デスクトップ上か xvfb-run の下で起動してください</translation>
    </message>
</context>
<context>
    <name>Speed</name>
    <message>
        <location filename="../../view/speed.cpp" line="+41"/>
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
        <location filename="../../app/options.cpp" line="+30"/>
        <source>marovel: %1 (see --help)</source>
        <translation>marovel: %1 (--help を参照)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Opens the machine window. With no option it opens in its start state and plays on the real clock, as it always has.

Keys: Space pauses and resumes, + and - step through the speeds, N skips to the next reach, J to the next jackpot; the context menu (right click) holds every control.</source>
        <translation>台のウィンドウを開きます。オプションを付けなければ、これまでどおり初期状態で開き、実時間で遊技します。

キー: Space で一時停止と再開、+ と - で速度を切り替え、N で次のリーチまで、J で次の大当りまでスキップします。右クリックのメニューにすべての操作があります。</translation>
    </message>
    <message>
        <location line="+5"/>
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
        <location line="+3"/>
        <source>Writes one JSON line per ended game to FILE, as marovel-sim --trace does.</source>
        <translation>終わったゲームごとに JSON を 1 行ずつ FILE に書き出します (marovel-sim --trace と同じ形式)。</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>想定外の引数 &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--%1 is given more than once</source>
        <translation>--%1 が 2 回以上指定されています</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--seed needs a whole number from 0 to 2^64 - 1, not &quot;%1&quot;</source>
        <translation>--seed には 0 から 2^64 - 1 までの整数を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--speed needs 1, 2, 5, 10, 50 or max, not &quot;%1&quot;</source>
        <translation>--speed には 1、2、5、10、50 または max を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--games needs a whole number of 1 or more, not &quot;%1&quot;</source>
        <translation>--games には 1 以上の整数を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--watch-from needs a game number of 1 or more, not &quot;%1&quot;</source>
        <translation>--watch-from には 1 以上のゲーム番号を指定してください (&quot;%1&quot; は不可)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--trace needs a file name</source>
        <translation>--trace にはファイル名が必要です</translation>
    </message>
    <message>
        <location filename="../../app/session.cpp" line="+42"/>
        <source>cannot read the draw script %1</source>
        <translation>抽選スクリプト %1 を読めません</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+9"/>
        <source>cannot write the trace to %1</source>
        <translation>トレースを %1 に書き込めません</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>writing the trace to %1 failed</source>
        <translation>トレースの %1 への書き込みに失敗しました</translation>
    </message>
</context>
<context>
    <name>marovel::view::PlayControls</name>
    <message>
        <location filename="../../view/play_controls.cpp" line="+34"/>
        <location line="+121"/>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location line="-116"/>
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
        <location line="+79"/>
        <source>Paused</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>to the next reach</source>
        <translation>次のリーチまで</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>to the next jackpot</source>
        <translation>次の大当りまで</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>to game %1</source>
        <translation>ゲーム %1 まで</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
</context>
</TS>
