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
        <location line="+2"/>
        <source>Games since last</source>
        <translation>Games since last</translation>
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
        <location filename="../../view/counter/counter_text.cpp" line="+25"/>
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
        <location line="+33"/>
        <source>Jackpots</source>
        <translation>Jackpots</translation>
    </message>
    <message>
        <location line="-32"/>
        <location line="+33"/>
        <source>First hits</source>
        <translation>First hits</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+63"/>
        <source>Kakuhen</source>
        <translation>Kakuhen</translation>
    </message>
    <message>
        <location line="-62"/>
        <location line="+63"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location line="-62"/>
        <location line="+63"/>
        <source>Re-lottery</source>
        <translation>Re-lottery</translation>
    </message>
    <message>
        <location line="-62"/>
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
        <location line="+30"/>
        <source>Longest dry spell</source>
        <translation>Longest dry spell</translation>
    </message>
    <message>
        <location line="-29"/>
        <location line="+29"/>
        <source>Longest chain</source>
        <translation>Longest chain</translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+27"/>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <location line="-26"/>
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
        <location line="+25"/>
        <source>First-hit odds</source>
        <translation>First-hit odds</translation>
    </message>
    <message>
        <location line="-24"/>
        <location line="+3"/>
        <location line="+2"/>
        <source>%1 (true %2)</source>
        <translation>%1 (true %2)</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+21"/>
        <source>Combined odds</source>
        <translation>Combined odds</translation>
    </message>
    <message>
        <location line="-19"/>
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
        <source>the odds seen alone: the true odds follow from the rules of the machine played now, and this is another</source>
        <translation>the odds seen alone: the true odds follow from the rules of the machine played now, and this is another</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Days with games</source>
        <translation>Days with games</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Games</source>
        <translation>Games</translation>
    </message>
    <message>
        <location line="+36"/>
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
    <message numerus="yes">
        <location line="+10"/>
        <source>better than %1% of days of %Ln games</source>
        <translation>
            <numerusform>better than %1% of days of %Ln game</numerusform>
            <numerusform>better than %1% of days of %Ln games</numerusform>
        </translation>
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
        <source>grey: the dry spell at close; newest at the right</source>
        <translation>grey: the dry spell at close; newest at the right</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>grey: the dry spell now; newest at the right</source>
        <translation>grey: the dry spell now; newest at the right</translation>
    </message>
    <message>
        <location line="+101"/>
        <source>points</source>
        <translation>points</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>games today</source>
        <translation>games today</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>band: 95% of days, exact; the day is %1</source>
        <translation>band: 95% of days, exact; the day is %1</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>games of the day</source>
        <translation>games of the day</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>games of the launch</source>
        <translation>games of the launch</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>band: 95% of days, exact; the launch is %1</source>
        <translation>band: 95% of days, exact; the launch is %1</translation>
    </message>
    <message>
        <location line="+28"/>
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
        <location line="-12"/>
        <source>The settings in %1 cannot be read (%2): this run keeps the defaults and leaves the file as it is; no budget is applied to the history unless --history-budget is given</source>
        <translation>The settings in %1 cannot be read (%2): this run keeps the defaults and leaves the file as it is; no budget is applied to the history unless --history-budget is given</translation>
    </message>
    <message>
        <source>The settings in %1 hold values that cannot be read (%2): the defaults stand for them</source>
        <translation>The settings in %1 hold values that cannot be read (%2): the defaults stand for them</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: ending as End does</source>
        <translation>%1: ending as End does</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>the display went away: ending as End does</source>
        <translation>the display went away: ending as End does</translation>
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
        <location line="+4"/>
        <source>%1 %2 would write over a file the history %3 is read with; nothing was written</source>
        <translation>%1 %2 would write over a file the history %3 is read with; nothing was written</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 %2 would write over the settings; nothing was written</source>
        <translation>%1 %2 would write over the settings; nothing was written</translation>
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
        <location line="+6"/>
        <source>%1 is kept as a summary up to %2: its games before then are not in the CSV, only each launch&apos;s last game before it</source>
        <translation>%1 is kept as a summary up to %2: its games before then are not in the CSV, only each launch&apos;s last game before it</translation>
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
    <message>
        <source>Opens the machine window. With no option it opens in its start state and plays on the real clock with clock-seeded draws. End or the window&apos;s close box ends the program.</source>
        <translation>Opens the machine window. With no option it opens in its start state and plays on the real clock with clock-seeded draws. End or the window&apos;s close box ends the program.</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>Keys:</translation>
    </message>
</context>
<context>
    <name>marovel::app::HistoryPanel</name>
    <message>
        <location line="+44"/>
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
        <location filename="../../view/counter/counter_window.cpp" line="+242"/>
        <source>Jackpot history</source>
        <translation>Jackpot history</translation>
    </message>
    <message>
        <location line="-86"/>
        <source>Data counter - Marovel</source>
        <translation>Data counter - Marovel</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Watched games only</source>
        <translation>Watched games only</translation>
    </message>
    <message>
        <source>Machine shown</source>
        <translation>Machine shown</translation>
    </message>
    <message>
        <source>The machine whose games the counter shows</source>
        <translation>The machine whose games the counter shows</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Leaves out the games played above speed 10 or skipped through</source>
        <translation>Leaves out the games played above speed 10 or skipped through</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Games between the last 20 jackpots</source>
        <translation>Games between the last 20 jackpots</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slump graph</source>
        <translation>Slump graph</translation>
    </message>
    <message>
        <location line="+43"/>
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
        <location line="+266"/>
        <source>No games have been kept yet.</source>
        <translation>No games have been kept yet.</translation>
    </message>
    <message>
        <location line="-138"/>
        <location line="+95"/>
        <location line="+45"/>
        <source>The history cannot be read: %1</source>
        <translation>The history cannot be read: %1</translation>
    </message>
    <message>
        <location line="-368"/>
        <source>The day shown; the days that hold games are marked in the calendar</source>
        <translation>The day shown; the days that hold games are marked in the calendar</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>Week</source>
        <translation>Week</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All time</source>
        <translation>All time</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+81"/>
        <source>A stretch of days adds up its days as each was counted: a dry spell or a chain is the longest one day saw.</source>
        <translation>A stretch of days adds up its days as each was counted: a dry spell or a chain is the longest one day saw.</translation>
    </message>
    <message>
        <location line="-75"/>
        <source>Totals</source>
        <translation>Totals</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Each launch of the machine, newest first; double-click one for its slump graph.</source>
        <translation>Each launch of the machine, newest first; double-click one for its slump graph.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Games</source>
        <translation>Games</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Jackpots</source>
        <translation>Jackpots</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Launches</source>
        <translation>Launches</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Week %1 to %2, month %3, year %4</source>
        <translation>Week %1 to %2, month %3, year %4</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>%n day(s) kept as summaries, whose watched games were not told apart, are left out.</source>
        <translation>
            <numerusform>%n day kept as a summary, whose watched games were not told apart, is left out.</numerusform>
            <numerusform>%n days kept as summaries, whose watched games were not told apart, are left out.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1 d %2</source>
        <translation>%1 d %2</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Slump graph of the launch of %1</source>
        <translation>Slump graph of the launch of %1</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>This day is kept as a summary of all its games: its watched games are not told apart.</source>
        <translation>This day is kept as a summary of all its games: its watched games are not told apart.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No games watched on this day: the games played above speed 10 or skipped through are left out.</source>
        <translation>No games watched on this day: the games played above speed 10 or skipped through are left out.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No games yet today: Start plays them.</source>
        <translation>No games yet today: Start plays them.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No games on this day.</source>
        <translation>No games on this day.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>This day is kept as a summary: its figures are whole, its games no longer one by one.</source>
        <translation>This day is kept as a summary: its figures are whole, its games no longer one by one.</translation>
    </message>
    <message>
        <location line="+25"/>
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
        <location line="+142"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="-137"/>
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
        <location line="+98"/>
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
        <location line="+0"/>
        <source>begins play</source>
        <translation>begins play</translation>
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
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>closes the help, then the data counter</source>
        <translation>closes the help, then the data counter</translation>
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
        <location line="+9"/>
        <source>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;A simulator of a digital pachinko machine&apos;s reel display.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later. This program comes with no warranty; you may redistribute it under the terms of the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;).&lt;/p&gt;</source>
        <translation>&lt;b&gt;Marovel %1&lt;/b&gt;&lt;p&gt;A simulator of a digital pachinko machine&apos;s reel display.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later. This program comes with no warranty; you may redistribute it under the terms of the GNU General Public License, version 3 or later (&lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;gnu.org/licenses&lt;/a&gt;).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Start button, or Enter or Space on it</source>
        <translation>Start button, or Enter or Space on it</translation>
    </message>
    <message>
        <source>End button, close box</source>
        <translation>End button, close box</translation>
    </message>
    <message>
        <source>ends the program at once (Enter on End does not)</source>
        <translation>ends the program at once (Enter on End does not)</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>ends the program, as End does</source>
        <translation>ends the program, as End does</translation>
    </message>
    <message>
        <source>+ or =</source>
        <translation>+ or =</translation>
    </message>
    <message>
        <source>plays faster: speed 1, 2, 5, 10, 50, max</source>
        <translation>plays faster: speed 1, 2, 5, 10, 50, max</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>plays slower</source>
        <translation>plays slower</translation>
    </message>
    <message>
        <source>skips to the next reach: max until the game that brings one starts, then the speed from before</source>
        <translation>skips to the next reach: max until the game that brings one starts, then the speed from before</translation>
    </message>
    <message>
        <source>skips to the next jackpot, the same way</source>
        <translation>skips to the next jackpot, the same way</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>turns the sound on and off (off at first)</source>
        <translation>turns the sound on and off (off at first)</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>the sound&apos;s volume in turn: soft, middle, loud</source>
        <translation>the sound&apos;s volume in turn: soft, middle, loud</translation>
    </message>
    <message>
        <source>F1 or ?</source>
        <translation>F1 or ?</translation>
    </message>
    <message>
        <source>shows and hides the help over the machine</source>
        <translation>shows and hides the help over the machine</translation>
    </message>
    <message>
        <source>Shift+F10 or the Menu key</source>
        <translation>Shift+F10 or the Menu key</translation>
    </message>
    <message>
        <source>opens the context menu (a right click too): every control, Help, About, Quit</source>
        <translation>opens the context menu (a right click too): every control, Help, About, Quit</translation>
    </message>
    <message>
        <source>reach (リーチ)</source>
        <translation>reach (リーチ)</translation>
    </message>
    <message>
        <source>the left and right reels stop on the same symbol while the centre one still spins</source>
        <translation>the left and right reels stop on the same symbol while the centre one still spins</translation>
    </message>
    <message>
        <source>jackpot (大当たり)</source>
        <translation>jackpot (大当たり)</translation>
    </message>
    <message>
        <source>the centre reel stops on that symbol too; it pays 370 points</source>
        <translation>the centre reel stops on that symbol too; it pays 370 points</translation>
    </message>
    <message>
        <source>kakuhen (確変)</source>
        <translation>kakuhen (確変)</translation>
    </message>
    <message>
        <source>&quot;probability change&quot;: after a jackpot on 1, 3, 5, 7 or 9, games are free and jackpots come about eight times as often, until a jackpot on another symbol</source>
        <translation>&quot;probability change&quot;: after a jackpot on 1, 3, 5, 7 or 9, games are free and jackpots come about eight times as often, until a jackpot on another symbol</translation>
    </message>
    <message>
        <source>re-lottery (再抽選)</source>
        <translation>re-lottery (再抽選)</translation>
    </message>
    <message>
        <source>after a jackpot on another symbol, one chance in five that kakuhen mode comes anyway; （再抽選数） counts them</source>
        <translation>after a jackpot on another symbol, one chance in five that kakuhen mode comes anyway; （再抽選数） counts them</translation>
    </message>
    <message>
        <source>総回転数, 現在はまり数</source>
        <translation>総回転数, 現在はまり数</translation>
    </message>
    <message>
        <source>games played, and games since the last jackpot (the dry spell)</source>
        <translation>games played, and games since the last jackpot (the dry spell)</translation>
    </message>
    <message>
        <source>ノーマル, スーパー, 予告スーパー 当たり/はずれ</source>
        <translation>ノーマル, スーパー, 予告スーパー 当たり/はずれ</translation>
    </message>
    <message>
        <source>reaches by kind (normal, super, notice super) and outcome (hit/miss)</source>
        <translation>reaches by kind (normal, super, notice super) and outcome (hit/miss)</translation>
    </message>
    <message>
        <source>確変当たり, 通常当たり, ポイント</source>
        <translation>確変当たり, 通常当たり, ポイント</translation>
    </message>
    <message>
        <source>jackpots with and without kakuhen mode, and the points</source>
        <translation>jackpots with and without kakuhen mode, and the points</translation>
    </message>
    <message>
        <source>Reduce flashing on</source>
        <translation>Reduce flashing on</translation>
    </message>
    <message>
        <source>Reduce flashing off</source>
        <translation>Reduce flashing off</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Words</translation>
    </message>
    <message>
        <source>The lights flash quickly: F (Reduce flashing) calms them. Sound is off: S turns it on.</source>
        <translation>The lights flash quickly: F (Reduce flashing) calms them. Sound is off: S turns it on.</translation>
    </message>
</context>
<context>
    <name>marovel::view::MachineAccessible</name>
    <message>
        <source>Left reel</source>
        <translation>Left reel</translation>
    </message>
    <message>
        <source>Centre reel</source>
        <translation>Centre reel</translation>
    </message>
    <message>
        <source>Right reel</source>
        <translation>Right reel</translation>
    </message>
</context>
<context>
    <name>marovel::view::Part</name>
    <message>
        <source>symbol %1</source>
        <translation>symbol %1</translation>
    </message>
</context>
<context>
    <name>marovel::view::Sound</name>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Sound on</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>Loud</source>
        <translation>Loud</translation>
    </message>
    <message>
        <source>Volume: soft</source>
        <translation>Volume: soft</translation>
    </message>
    <message>
        <source>Volume: middle</source>
        <translation>Volume: middle</translation>
    </message>
    <message>
        <source>Volume: loud</source>
        <translation>Volume: loud</translation>
    </message>
</context>
<context>
    <name>marovel::view</name>
    <message>
        <source>No jackpot yet.</source>
        <translation>No jackpot yet.</translation>
    </message>
    <message>
        <source>Games between the day&apos;s last jackpots, oldest first: %1. The longest: %2.</source>
        <translation>Games between the day&apos;s last jackpots, oldest first: %1. The longest: %2.</translation>
    </message>
    <message>
        <source>No game yet.</source>
        <translation>No game yet.</translation>
    </message>
    <message>
        <source>Games: %1. Points now %2, from 0 at opening; highest %3, lowest %4. Jackpots marked: %5.</source>
        <translation>Games: %1. Points now %2, from 0 at opening; highest %3, lowest %4. Jackpots marked: %5.</translation>
    </message>
    <message>
        <source>No jackpot in this launch.</source>
        <translation>No jackpot in this launch.</translation>
    </message>
    <message>
        <source>No jackpot that day.</source>
        <translation>No jackpot that day.</translation>
    </message>
    <message>
        <source>No game in this launch.</source>
        <translation>No game in this launch.</translation>
    </message>
    <message>
        <source>No game that day.</source>
        <translation>No game that day.</translation>
    </message>
    <message>
        <source>Games: %1. Points at the launch&apos;s end %2, from 0 at its start; highest %3, lowest %4. Jackpots marked: %5.</source>
        <translation>Games: %1. Points at the launch&apos;s end %2, from 0 at its start; highest %3, lowest %4. Jackpots marked: %5.</translation>
    </message>
    <message>
        <source>Games: %1. Points at the close %2, from 0 at opening; highest %3, lowest %4. Jackpots marked: %5.</source>
        <translation>Games: %1. Points at the close %2, from 0 at opening; highest %3, lowest %4. Jackpots marked: %5.</translation>
    </message>
</context>
</TS>
