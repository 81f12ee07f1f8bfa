// Replays a PGN file written by the game with a standard chess library and checks it against
// the game's own record file: node replay.js GAMES.pgn RECORD.txt
// Every game must parse, every SAN move must be the library's own SAN of the move the record
// holds (same squares, same check marks), both must end in the same position, and the result
// tag must agree with that position.
'use strict';
const fs = require('fs');
const { Chess } = require('chess.js');

function fail(message) {
    console.error('FAIL: ' + message);
    process.exit(1);
}

// The record's games: each begins with its header of empty tags; moves as from and to squares.
function recordGames(text) {
    return text.split('[Event ""]').slice(1).map((game) =>
        [...game.matchAll(/[KQRBN ]([a-h][1-8])[-x]([a-h][1-8])/g)].map((m) => ({ from: m[1], to: m[2] })));
}

function pgnGames(text) {
    return text.split(/\n(?=\[Event )/).filter((game) => game.trim() !== '');
}

function tag(game, name) {
    const match = game.match(new RegExp('\\[' + name + ' "([^"]*)"\\]'));
    return match ? match[1] : null;
}

function sanTokens(game) {
    const body = game.slice(game.indexOf('\n\n') + 2);
    return body.split(/\s+/).filter((t) => t !== '' && !/^\d+\.(\.\.)?$/.test(t) && !/^(1-0|0-1|1\/2-1\/2|\*)$/.test(t));
}

const [pgnFile, recordFile] = process.argv.slice(2);
const games = pgnGames(fs.readFileSync(pgnFile, 'utf8'));
const records = recordFile ? recordGames(fs.readFileSync(recordFile, 'latin1')) : null;
if (records && records.length !== games.length)
    fail(`${games.length} games in the PGN file, ${records.length} in the record`);

let plies = 0;
games.forEach((game, index) => {
    const where = `game ${index + 1}`;
    const parsed = new Chess();
    try {
        parsed.loadPgn(game, { strict: true });
    } catch (error) {
        fail(`${where} does not load: ${error.message}`);
    }
    const fen = tag(game, 'FEN');
    const bySan = fen ? new Chess(fen) : new Chess();
    const bySquares = fen ? new Chess(fen) : new Chess();
    const tokens = sanTokens(game);
    const moves = records ? records[index] : null;
    if (moves && moves.length !== tokens.length) fail(`${where}: ${tokens.length} moves, the record has ${moves.length}`);
    tokens.forEach((token, i) => {
        let move;
        try {
            move = bySan.move(token, { strict: true });
        } catch (error) {
            fail(`${where}, ply ${i + 1}: ${token} is not legal: ${error.message}`);
        }
        if (move.san !== token) fail(`${where}, ply ${i + 1}: written ${token}, standard ${move.san}`);
        if (moves) {
            if (move.from !== moves[i].from || move.to !== moves[i].to)
                fail(`${where}, ply ${i + 1}: ${token} is ${move.from}${move.to}, the record has ${moves[i].from}${moves[i].to}`);
            bySquares.move({ from: moves[i].from, to: moves[i].to, promotion: 'q' });
        }
    });
    if (parsed.fen() !== bySan.fen()) fail(`${where}: the loaded game ends in ${parsed.fen()}, the replay in ${bySan.fen()}`);
    if (moves && bySquares.fen() !== bySan.fen()) fail(`${where}: the record ends in ${bySquares.fen()}`);
    const result = tag(game, 'Result');
    const expected = bySan.isCheckmate() ? (bySan.turn() === 'b' ? '1-0' : '0-1') : bySan.isStalemate() ? '1/2-1/2' : '*';
    if (result !== expected) fail(`${where}: result ${result}, the position says ${expected}`);
    plies += tokens.length;
});
console.log(`ok: ${games.length} games, ${plies} plies`);
