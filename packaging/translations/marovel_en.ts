<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../app/application.cpp" line="+30"/>
        <source>marovel: no display found (DISPLAY=&quot;%1&quot;%2); start it on a desktop or under xvfb-run</source>
        <translation>marovel: no display found (DISPLAY=&quot;%1&quot;%2); start it on a desktop or under xvfb-run</translation>
    </message>
</context>
<context>
    <name>DataCounter</name>
    <message>
        <location filename="../../view/counter/jackpot_model.cpp" line="+43"/>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Games</source>
        <translation>Games</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chain</source>
        <translation>Chain</translation>
    </message>
    <message>
        <location filename="../../view/counter/counter_text.cpp" line="+22"/>
        <source>Games at close</source>
        <translation>Games at close</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Games today</source>
        <translation>Games today</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jackpots</source>
        <translation>Jackpots</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>First hits</source>
        <translation>First hits</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+53"/>
        <source>Kakuhen</source>
        <translation>Kakuhen</translation>
    </message>
    <message>
        <location line="-52"/>
        <location line="+53"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location line="-52"/>
        <location line="+53"/>
        <source>Re-lottery</source>
        <translation>Re-lottery</translation>
    </message>
    <message>
        <location line="-52"/>
        <source>Dry spell now</source>
        <translation>Dry spell now</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Dry spell at close</source>
        <translation>Dry spell at close</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Longest dry spell</source>
        <translation>Longest dry spell</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Longest chain</source>
        <translation>Longest chain</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Highest</source>
        <translation>Highest</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lowest</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>First-hit odds</source>
        <translation>First-hit odds</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <location line="+2"/>
        <source>%1 (true %2)</source>
        <translation>%1 (true %2)</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Combined odds</source>
        <translation>Combined odds</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Odds in kakuhen mode</source>
        <translation>Odds in kakuhen mode</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Label odds</source>
        <translation>Label odds</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>label %1 &amp; %2, true %3 &amp; %4: the label is printed, the true odds follow from the rules</source>
        <translation>label %1 &amp; %2, true %3 &amp; %4: the label is printed, the true odds follow from the rules</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>within chance</source>
        <translation>within chance</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>above chance (p %1)</source>
        <translation>above chance (p %1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>below chance (p %1)</source>
        <translation>below chance (p %1)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Day before</source>
        <translation>Day before</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+17"/>
        <source>The disk is full: %n game(s) wait in memory and are written when there is room.</source>
        <translation>
            <numerusform>The disk is full: %n game waits in memory and are written when there is room.</numerusform>
            <numerusform>The disk is full: %n games wait in memory and are written when there is room.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>Another window holds the history: %n game(s) wait in memory.</source>
        <translation>
            <numerusform>Another window holds the history: %n game waits in memory.</numerusform>
            <numerusform>Another window holds the history: %n games wait in memory.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The history was written by a newer Marovel: this run&apos;s games are not kept.</source>
        <translation>The history was written by a newer Marovel: this run&apos;s games are not kept.</translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>The history cannot be written (%1): %n game(s) wait in memory.</source>
        <translation>
            <numerusform>The history cannot be written (%1): %n game waits in memory.</numerusform>
            <numerusform>The history cannot be written (%1): %n games wait in memory.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The history file was damaged or not a history; it was moved to %1 and a new history began.</source>
        <translation>The history file was damaged or not a history; it was moved to %1 and a new history began.</translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%n game(s) could not be kept.</source>
        <translation>
            <numerusform>%n game could not be kept.</numerusform>
            <numerusform>%n games could not be kept.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../view/counter/counter_graphs.cpp" line="+82"/>
        <source>grey: the dry spell now; newest at the right</source>
        <translation>grey: the dry spell now; newest at the right</translation>
    </message>
    <message>
        <location line="+94"/>
        <source>points</source>
        <translation>points</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>games today</source>
        <translation>games today</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>band: mean ± 2 standard deviations; the day is %1</source>
        <translation>band: mean ± 2 standard deviations; the day is %1</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>re-lottery</source>
        <translation>re-lottery</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>kakuhen</source>
        <translation>kakuhen</translation>
    </message>
</context>
<context>
    <name>Speed</name>
    <message>
        <location filename="../../view/speed.cpp" line="+43"/>
        <source>Max</source>
        <translation>Max</translation>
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
        <translation>marovel: %1 (see --help)</translation>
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
        <translation>Opens the machine window. With no option it opens in its start state and plays on the real clock with clock-seeded draws. End or the window&apos;s close box ends the program.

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
The context menu (right click) holds every control, Help, About and Quit.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Shows this help and ends.</source>
        <translation>Shows this help and ends.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the version and ends.</source>
        <translation>Shows the version and ends.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Draws from the seeded source: the course of machine 0 of marovel-sim --seed S.</source>
        <translation>Draws from the seeded source: the course of machine 0 of marovel-sim --seed S.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Draws from a draw script in marovel-sim&apos;s --draw-script format (lines &quot;n v&quot;).</source>
        <translation>Draws from a draw script in marovel-sim&apos;s --draw-script format (lines &quot;n v&quot;).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Presses Start at launch (machine time 0).</source>
        <translation>Presses Start at launch (machine time 0).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Plays at speed X: 1 (default), 2, 5, 10, 50 or max.</source>
        <translation>Plays at speed X: 1 (default), 2, 5, 10, 50 or max.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ends the program with status 0 once N games have ended.</source>
        <translation>Ends the program with status 0 once N games have ended.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Plays at max until game G starts, then at the chosen speed (1 by default).</source>
        <translation>Plays at max until game G starts, then at the chosen speed (1 by default).</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Plays the machine of the machine file FILE, as marovel-sim --machine does (default: the built-in Marovel).</source>
        <translation>Plays the machine of the machine file FILE, as marovel-sim --machine does (default: the built-in Marovel).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Writes one JSON line per ended game to FILE, as marovel-sim --trace does.</source>
        <translation>Writes one JSON line per ended game to FILE, as marovel-sim --trace does.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Reduce flashing: the title and frame lights change at most three times a second (remembered; the machine plays as ever).</source>
        <translation>Reduce flashing: the title and frame lights change at most three times a second (remembered; the machine plays as ever).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keeps the history of games in DIR/history.sqlite (default: the application data folder).</source>
        <translation>Keeps the history of games in DIR/history.sqlite (default: the application data folder).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Writes the history&apos;s games to FILE as CSV and ends, without a window.</source>
        <translation>Writes the history&apos;s games to FILE as CSV and ends, without a window.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>With --export-csv: only the games of local day D (YYYY-MM-DD); all days without it.</source>
        <translation>With --export-csv: only the games of local day D (YYYY-MM-DD); all days without it.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keeps the history near SIZE (such as 500M or 2G; 2G at first, then as last given): past it the oldest days are kept as day summaries with all their figures.</source>
        <translation>Keeps the history near SIZE (such as 500M or 2G; 2G at first, then as last given): past it the oldest days are kept as day summaries with all their figures.</translation>
    </message>
    <message>
        <location line="+135"/>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unexpected argument &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--%1 is given more than once</source>
        <translation>--%1 is given more than once</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>--seed needs a whole number from 0 to 2^64 - 1, not &quot;%1&quot;</source>
        <translation>--seed needs a whole number from 0 to 2^64 - 1, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--replay needs a file name</source>
        <translation>--replay needs a file name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--seed and --replay both choose the draws; give one of them</source>
        <translation>--seed and --replay both choose the draws; give one of them</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--speed needs 1, 2, 5, 10, 50 or max, not &quot;%1&quot;</source>
        <translation>--speed needs 1, 2, 5, 10, 50 or max, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--games needs a whole number of 1 or more, not &quot;%1&quot;</source>
        <translation>--games needs a whole number of 1 or more, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--watch-from needs a game number of 1 or more, not &quot;%1&quot;</source>
        <translation>--watch-from needs a game number of 1 or more, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--trace needs a file name</source>
        <translation>--trace needs a file name</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>--data-dir needs a folder</source>
        <translation>--data-dir needs a folder</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--export-csv needs a file name</source>
        <translation>--export-csv needs a file name</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--history-budget needs a size of 1M or more, such as 500M or 2G, not &quot;%1&quot;</source>
        <translation>--history-budget needs a size of 1M or more, such as 500M or 2G, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--day goes with --export-csv</source>
        <translation>--day goes with --export-csv</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--day needs a date of the form YYYY-MM-DD, not &quot;%1&quot;</source>
        <translation>--day needs a date of the form YYYY-MM-DD, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location filename="../../app/session.cpp" line="+103"/>
        <source>The settings cannot be saved to %1; what is changed now holds until the end of this run.</source>
        <translation>The settings cannot be saved to %1; what is changed now holds until the end of this run.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>--data-dir %1 is not a folder</source>
        <translation>--data-dir %1 is not a folder</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>cannot read the draw script %1</source>
        <translation>cannot read the draw script %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>cannot write the trace to %1</source>
        <translation>cannot write the trace to %1</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: ending as End does</source>
        <translation>%1: ending as End does</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>writing the trace to %1 failed</source>
        <translation>writing the trace to %1 failed</translation>
    </message>
    <message>
        <location filename="../../app/history_panel.cpp" line="+55"/>
        <source>the draw script %1 is the history&apos;s own file; give another --replay or --data-dir</source>
        <translation>the draw script %1 is the history&apos;s own file; give another --replay or --data-dir</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 %2 would write over the history %3; nothing was written</source>
        <translation>%1 %2 would write over the history %3; nothing was written</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 %2 would write over the draw script; nothing was written</source>
        <translation>%1 %2 would write over the draw script; nothing was written</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 is kept as a day summary: its games are not in the CSV, only each launch&apos;s last game of that day</source>
        <translation>%1 is kept as a day summary: its games are not in the CSV, only each launch&apos;s last game of that day</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>writing the CSV to standard output failed</source>
        <translation>writing the CSV to standard output failed</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>there is no history at %1</source>
        <translation>there is no history at %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>the history at %1 cannot be read: %2</source>
        <translation>the history at %1 cannot be read: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>writing the CSV to %1 failed: %2</source>
        <translation>writing the CSV to %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>marovel::app::HistoryPanel</name>
    <message>
        <location line="+41"/>
        <source>Data counter</source>
        <translation>Data counter</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>%1 games were not kept in the history: %2</source>
        <translation>%1 games were not kept in the history: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>History: %1</source>
        <translation>History: %1</translation>
    </message>
</context>
<context>
    <name>marovel::view::DataCounter</name>
    <message>
        <location filename="../../view/counter/counter_window.cpp" line="+196"/>
        <source>Jackpot history</source>
        <translation>Jackpot history</translation>
    </message>
    <message>
        <location line="-54"/>
        <source>Data counter - Marovel</source>
        <translation>Data counter - Marovel</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>Games between the last 20 jackpots</source>
        <translation>Games between the last 20 jackpots</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slump graph</source>
        <translation>Slump graph</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>&amp;Counter</source>
        <translation>&amp;Counter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the day as &amp;CSV...</source>
        <translation>Export the day as &amp;CSV...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the &amp;slump graph...</source>
        <translation>Export the &amp;slump graph...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>C&amp;lose</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>No games have been kept yet.</source>
        <translation>No games have been kept yet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The history cannot be read: %1</source>
        <translation>The history cannot be read: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No games yet today: Start plays them.</source>
        <translation>No games yet today: Start plays them.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No games on this day.</source>
        <translation>No games on this day.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>This day is kept as a summary: its figures are whole, its games no longer one by one.</source>
        <translation>This day is kept as a summary: its figures are whole, its games no longer one by one.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Slump graph %1</source>
        <translation>Slump graph %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Export the day as CSV</source>
        <translation>Export the day as CSV</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The day could not be written to %1.</source>
        <translation>The day could not be written to %1.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Export the slump graph</source>
        <translation>Export the slump graph</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PNG pictures (*.png);;SVG pictures (*.svg)</source>
        <translation>PNG pictures (*.png);;SVG pictures (*.svg)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The slump graph could not be written to %1.</source>
        <translation>The slump graph could not be written to %1.</translation>
    </message>
</context>
<context>
    <name>marovel::view::DrawFailure</name>
    <message>
        <location filename="../../view/draw_failure.cpp" line="+29"/>
        <source>The draw script has run out: the machine stopped after game %1.</source>
        <translation>The draw script has run out: the machine stopped after game %1.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The draw script does not fit this machine: nothing more is played.</source>
        <translation>The draw script does not fit this machine: nothing more is played.</translation>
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
        <translation>Jitan %1</translation>
    </message>
</context>
<context>
    <name>marovel::view::PlayControls</name>
    <message>
        <location filename="../../view/play_controls.cpp" line="+46"/>
        <location line="+139"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="-134"/>
        <source>Faster</source>
        <translation>Faster</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Slower</source>
        <translation>Slower</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>×1 (real time)</source>
        <translation>×1 (real time)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Skip to the next reach</source>
        <translation>Skip to the next reach</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Skip to the next jackpot</source>
        <translation>Skip to the next jackpot</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>→ reach</source>
        <translation>→ reach</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>→ jackpot</source>
        <translation>→ jackpot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>→ game %1</source>
        <translation>→ game %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
</context>
<context>
    <name>marovel::view::WindowKeys</name>
    <message>
        <location filename="../../view/window_keys.cpp" line="+22"/>
        <source>Start button, or Space on it</source>
        <translation>Start button, or Space on it</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>begins play</source>
        <translation>begins play</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End button, close box, Ctrl+Q</source>
        <translation>End button, close box, Ctrl+Q</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ends the program</source>
        <translation>ends the program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>pauses and resumes once play has begun</source>
        <translation>pauses and resumes once play has begun</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>+ / -</source>
        <translation>+ / -</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>the next speed up or down: 1, 2, 5, 10, 50, max</source>
        <translation>the next speed up or down: 1, 2, 5, 10, 50, max</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>skips to the next reach</source>
        <translation>skips to the next reach</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>J</source>
        <translation>J</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>skips to the next jackpot</source>
        <translation>skips to the next jackpot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>opens and closes the data counter</source>
        <translation>opens and closes the data counter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Reduce flashing: the lights change at most three times a second</source>
        <translation>Reduce flashing: the lights change at most three times a second</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>saves a screenshot of the machine to Pictures</source>
        <translation>saves a screenshot of the machine to Pictures</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F1, ?</source>
        <translation>F1, ?</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>shows and hides this help</source>
        <translation>shows and hides this help</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>closes the help, then the data counter</source>
        <translation>closes the help, then the data counter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shift+F10, Menu key, right click</source>
        <translation>Shift+F10, Menu key, right click</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the context menu: every control, Help, About, Quit</source>
        <translation>the context menu: every control, Help, About, Quit</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reduce flashing</source>
        <translation>Reduce flashing</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Save a screenshot</source>
        <translation>Save a screenshot</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+117"/>
        <source>About Marovel</source>
        <translation>About Marovel</translation>
    </message>
    <message>
        <location line="-115"/>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The machine plays by itself; the keys change only how it is shown.</source>
        <translation>The machine plays by itself; the keys change only how it is shown.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F1 or Escape closes this help.</source>
        <translation>F1 or Escape closes this help.</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Screenshot saved to %1</source>
        <translation>Screenshot saved to %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The screenshot could not be written to %1</source>
        <translation>The screenshot could not be written to %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The lights flash quickly. F or the context menu&apos;s Reduce flashing calms them.</source>
        <translation>The lights flash quickly. F or the context menu&apos;s Reduce flashing calms them.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;A simulator of a digital pachinko machine&apos;s reel display.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later. This program comes with no warranty; you may redistribute it under the terms of the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;).&lt;/p&gt;</source>
        <translation>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;A simulator of a digital pachinko machine&apos;s reel display.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later. This program comes with no warranty; you may redistribute it under the terms of the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;).&lt;/p&gt;</translation>
    </message>
</context>
</TS>
