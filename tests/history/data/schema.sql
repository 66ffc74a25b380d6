-- SPDX-FileCopyrightText: 2026 Marovel developers
-- SPDX-License-Identifier: GPL-3.0-or-later
-- The tables of a history as this version makes them and migrates older files to, byte for
-- byte: SELECT sql FROM sqlite_master ORDER BY type, name, each ended by ";".
CREATE TABLE "day_parts"(
        day TEXT NOT NULL,
        machine_hash TEXT NOT NULL DEFAULT '',
        from_ms INTEGER NOT NULL,
        to_ms INTEGER NOT NULL,
        last_id INTEGER NOT NULL,
        tally TEXT NOT NULL,
        PRIMARY KEY(day, machine_hash));
CREATE TABLE "day_summaries"(
        day TEXT NOT NULL,
        machine_hash TEXT NOT NULL DEFAULT '',
        from_ms INTEGER NOT NULL,
        to_ms INTEGER NOT NULL,
        figures TEXT NOT NULL,
        PRIMARY KEY(day, machine_hash));
CREATE TABLE game_quarters(
                quarter INTEGER NOT NULL,
                launch INTEGER NOT NULL,
                first_id INTEGER NOT NULL,
                last_id INTEGER NOT NULL,
                PRIMARY KEY(quarter, launch)) WITHOUT ROWID;
CREATE TABLE game_rows(
    id INTEGER PRIMARY KEY,
    launch INTEGER NOT NULL,
    ended_at INTEGER NOT NULL,
    machine INTEGER NOT NULL,
    game INTEGER NOT NULL,
    start_ms INTEGER NOT NULL,
    span_ms INTEGER NOT NULL,
    board_points INTEGER NOT NULL,
    board_games_ahead INTEGER NOT NULL,
    board_dry_spell INTEGER NOT NULL,
    board_kakuhen_jackpots INTEGER NOT NULL,
    board_relotteries INTEGER NOT NULL,
    board_normal_jackpots INTEGER NOT NULL,
    board_normal_hits INTEGER NOT NULL,
    board_normal_misses INTEGER NOT NULL,
    board_super_hits INTEGER NOT NULL,
    board_super_misses INTEGER NOT NULL,
    board_notice_hits INTEGER NOT NULL,
    board_notice_misses INTEGER NOT NULL,
    face INTEGER NOT NULL);
CREATE TABLE launches(
                id INTEGER PRIMARY KEY,
                started_at INTEGER NOT NULL,
                program TEXT NOT NULL,
                seed TEXT, machine_name TEXT, machine_hash TEXT);
CREATE TABLE meta(key TEXT PRIMARY KEY, value NOT NULL);
CREATE VIEW game_pace AS SELECT id, CASE ((face >> 44) & 3) WHEN 1 THEN 1 WHEN 2 THEN 0 END AS watched FROM game_rows;
CREATE VIEW games AS SELECT
    id,
    launch,
    ended_at,
    machine,
    game,
    start_ms,
    start_ms + span_ms AS end_ms,
    face & 1 AS kakuhen,
    ((face >> 1) & 63) - 1 AS "left",
    ((face >> 7) & 63) - 1 AS "right",
    ((face >> 13) & 63) - 1 AS reels_0,
    ((face >> 19) & 63) - 1 AS reels_1,
    ((face >> 25) & 63) - 1 AS reels_2,
    CASE (face >> 31) & 7 WHEN 1 THEN 'normal_hit' WHEN 2 THEN 'normal_revival'
        WHEN 3 THEN 'super_hit' WHEN 4 THEN 'super_revival' WHEN 5 THEN 'normal_miss'
        WHEN 6 THEN 'super_miss' END AS reach,
    (face >> 34) & 1 AS notice,
    CASE (face >> 35) & 7 WHEN 1 THEN 'kakuhen' WHEN 2 THEN 'relottery' WHEN 3 THEN 'normal'
        END AS jackpot,
    nullif((face >> 38) & 63, 0) - 1 AS relottery_symbol,
    board_points,
    game + board_games_ahead AS board_games,
    board_dry_spell,
    board_kakuhen_jackpots,
    board_relotteries,
    board_normal_jackpots,
    board_normal_hits,
    board_normal_misses,
    board_super_hits,
    board_super_misses,
    board_notice_hits,
    board_notice_misses
    FROM game_rows;
