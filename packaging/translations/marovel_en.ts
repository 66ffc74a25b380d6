<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <location filename="../../app/application.cpp" line="+31"/>
        <source>marovel: no display found (DISPLAY=&quot;%1&quot;%2); start it on a desktop or under xvfb-run</source>
        <translation>marovel: no display found (DISPLAY=&quot;%1&quot;%2); start it on a desktop or under xvfb-run</translation>
    </message>
</context>
<context>
    <name>Speed</name>
    <message>
        <location filename="../../view/speed.cpp" line="+41"/>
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
        <location filename="../../app/options.cpp" line="+30"/>
        <source>marovel: %1 (see --help)</source>
        <translation>marovel: %1 (see --help)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Opens the machine window. With no option it opens in its start state and plays on the real clock, as it always has.

Keys: Space pauses and resumes, + and - step through the speeds, N skips to the next reach, J to the next jackpot; the context menu (right click) holds every control.</source>
        <translation>Opens the machine window. With no option it opens in its start state and plays on the real clock, as it always has.

Keys: Space pauses and resumes, + and - step through the speeds, N skips to the next reach, J to the next jackpot; the context menu (right click) holds every control.</translation>
    </message>
    <message>
        <location line="+5"/>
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
        <location line="+3"/>
        <source>Writes one JSON line per ended game to FILE, as marovel-sim --trace does.</source>
        <translation>Writes one JSON line per ended game to FILE, as marovel-sim --trace does.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unexpected argument &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--%1 is given more than once</source>
        <translation>--%1 is given more than once</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--seed needs a whole number from 0 to 2^64 - 1, not &quot;%1&quot;</source>
        <translation>--seed needs a whole number from 0 to 2^64 - 1, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--speed needs 1, 2, 5, 10, 50 or max, not &quot;%1&quot;</source>
        <translation>--speed needs 1, 2, 5, 10, 50 or max, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--games needs a whole number of 1 or more, not &quot;%1&quot;</source>
        <translation>--games needs a whole number of 1 or more, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--watch-from needs a game number of 1 or more, not &quot;%1&quot;</source>
        <translation>--watch-from needs a game number of 1 or more, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--trace needs a file name</source>
        <translation>--trace needs a file name</translation>
    </message>
    <message>
        <location filename="../../app/session.cpp" line="+42"/>
        <source>cannot read the draw script %1</source>
        <translation>cannot read the draw script %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+9"/>
        <source>cannot write the trace to %1</source>
        <translation>cannot write the trace to %1</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>writing the trace to %1 failed</source>
        <translation>writing the trace to %1 failed</translation>
    </message>
</context>
<context>
    <name>marovel::view::PlayControls</name>
    <message>
        <location filename="../../view/play_controls.cpp" line="+34"/>
        <location line="+121"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="-116"/>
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
        <location line="+79"/>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>to the next reach</source>
        <translation>to the next reach</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>to the next jackpot</source>
        <translation>to the next jackpot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>to game %1</source>
        <translation>to game %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
</context>
</TS>
