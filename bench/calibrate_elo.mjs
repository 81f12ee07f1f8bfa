#!/usr/bin/env node
// Matches between two UCI engines at a fixed time per move, for calibrating UCI_Elo.
//
//   node bench/calibrate_elo.mjs --a "build/zamu-uci" --a-opt UCI_LimitStrength=true \
//        --a-opt UCI_Elo=1300 --b /usr/games/stockfish --b-opt UCI_LimitStrength=true \
//        --b-opt UCI_Elo=1350 --b-elo 1350 --games 20 --parallel 4 --movetime 1000
//
// Colours alternate, each opening of a small varied set is played once with each colour.
// The rules of the game (legal moves, mate, stalemate, repetition, fifty moves, material)
// are chess.js's, installed into bench/node_modules on first use.  Prints one line per game
// and then A's score and its rating from B's (--b-elo), with a 95 % interval.
import { spawn, execSync } from "node:child_process";
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
if (!existsSync(join(here, "node_modules", "chess.js"))) {
  execSync("npm install --no-save --prefix . chess.js@1.4.0", { cwd: here, stdio: "inherit" });
}
const require = createRequire(join(here, "package.json"));
const { Chess } = require("chess.js");

function parseArgs(argv) {
  const args = { aOpt: [], bOpt: [], games: 20, parallel: 4, movetime: 1000, bElo: null, maxPlies: 300 };
  for (let i = 2; i < argv.length; i++) {
    const key = argv[i], value = argv[i + 1];
    switch (key) {
      case "--a": args.a = value; break;
      case "--b": args.b = value; break;
      case "--a-opt": args.aOpt.push(value); break;
      case "--b-opt": args.bOpt.push(value); break;
      case "--b-elo": args.bElo = Number(value); break;
      case "--games": args.games = Number(value); break;
      case "--parallel": args.parallel = Number(value); break;
      case "--movetime": args.movetime = Number(value); break;
      case "--max-plies": args.maxPlies = Number(value); break;
      default: throw new Error("unknown argument " + key);
    }
    i++;
  }
  if (!args.a || !args.b) throw new Error("--a and --b name the engines");
  return args;
}

// Openings of a few moves each: open and closed games, flank openings, gambits.
const Openings = [
  "e2e4 e7e5 g1f3 b8c6 f1b5",
  "d2d4 d7d5 c2c4 e7e6 b1c3",
  "e2e4 c7c5 g1f3 d7d6 d2d4",
  "c2c4 e7e5 b1c3 g8f6 g2g3",
  "e2e4 e7e6 d2d4 d7d5 b1c3",
  "d2d4 g8f6 c2c4 g7g6 b1c3",
  "e2e4 c7c6 d2d4 d7d5 e4e5",
  "g1f3 d7d5 g2g3 g8f6 f1g2",
  "e2e4 e7e5 f2f4 e5f4 g1f3",
  "d2d4 d7d5 g1f3 g8f6 c1f4",
];

class Engine {
  constructor(command, options) {
    this.proc = spawn("/bin/sh", ["-c", command], { stdio: ["pipe", "pipe", "ignore"] });
    this.buffer = "";
    this.waiters = [];
    this.lines = [];
    this.proc.stdout.on("data", (data) => {
      this.buffer += data.toString();
      let at;
      while ((at = this.buffer.indexOf("\n")) >= 0) {
        const line = this.buffer.slice(0, at).trim();
        this.buffer = this.buffer.slice(at + 1);
        this.lines.push(line);
        this.wake();
      }
    });
    this.proc.on("exit", () => { this.dead = true; this.wake(); });
    this.options = options;
  }
  wake() {
    const waiters = this.waiters;
    this.waiters = [];
    for (const w of waiters) w();
  }
  send(line) { if (!this.dead) this.proc.stdin.write(line + "\n"); }
  // The first line starting with `prefix`, or null after `ms`.
  async expect(prefix, ms) {
    const end = Date.now() + ms;
    for (;;) {
      while (this.lines.length) {
        const line = this.lines.shift();
        if (line.startsWith(prefix)) return line;
      }
      if (this.dead || Date.now() > end) return null;
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, Math.max(1, end - Date.now()));
        this.waiters.push(() => { clearTimeout(timer); resolve(); });
      });
    }
  }
  async start() {
    this.send("uci");
    if (!(await this.expect("uciok", 10000))) throw new Error("no uciok");
    for (const option of this.options) {
      const [name, value] = option.split("=");
      this.send(`setoption name ${name} value ${value}`);
    }
    this.send("ucinewgame");
    this.send("isready");
    if (!(await this.expect("readyok", 10000))) throw new Error("no readyok");
  }
  quit() { this.send("quit"); setTimeout(() => this.proc.kill(), 2000).unref(); }
}

// One game; the result from A's point of view: 1, 0.5 or 0, and why.
async function playGame(args, opening, aWhite) {
  const a = new Engine(args.a, args.aOpt), b = new Engine(args.b, args.bOpt);
  try {
    await Promise.all([a.start(), b.start()]);
    const board = new Chess();
    const moves = opening.split(" ");
    for (const m of moves) board.move({ from: m.slice(0, 2), to: m.slice(2, 4), promotion: m[4] });
    for (let ply = moves.length; ; ply++) {
      const whiteToMove = board.turn() === "w";
      const mover = whiteToMove === aWhite ? a : b;
      const moverIsA = mover === a;
      if (board.isCheckmate()) return { score: moverIsA ? 0 : 1, why: "mate" };
      if (board.isDraw() || board.isStalemate()) return { score: 0.5, why: "draw" };
      if (ply >= args.maxPlies) return { score: 0.5, why: "move limit" };
      mover.send("position startpos moves " + moves.join(" "));
      mover.send("go movetime " + args.movetime);
      const started = Date.now();
      const line = await mover.expect("bestmove", args.movetime * 3 + 2000);
      const lost = { score: moverIsA ? 0 : 1 };
      if (!line) return { ...lost, why: "time (" + (Date.now() - started) + " ms)" };
      const text = line.split(/\s+/)[1];
      let played = null;
      try {
        played = board.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] || "q" });
      } catch {
        played = null;
      }
      if (!played) return { ...lost, why: "illegal move " + text };
      moves.push(text);
    }
  } finally {
    a.quit();
    b.quit();
  }
}

// A score of 0 or 1 has no finite rating: it is held half a point inside.
function eloFromScore(score, games) {
  const edge = 0.5 / games;
  const s = Math.min(Math.max(score, edge), 1 - edge);
  return -400 * Math.log10(1 / s - 1);
}

function summary(results, bElo) {
  const n = results.length;
  const points = results.reduce((sum, r) => sum + r, 0);
  const wins = results.filter((r) => r === 1).length, draws = results.filter((r) => r === 0.5).length;
  const mean = points / n;
  const variance = results.reduce((sum, r) => sum + (r - mean) ** 2, 0) / n;
  const error = 1.96 * Math.sqrt(variance / n);
  const diff = eloFromScore(mean, n);
  const low = eloFromScore(mean - error, n), high = eloFromScore(mean + error, n);
  const base = bElo ?? 0;
  return `games ${n}: +${wins} =${draws} -${n - wins - draws}, score ${points}/${n} (${(100 * mean).toFixed(1)} %), ` +
    `rating ${Math.round(base + diff)} (95 %: ${Math.round(base + low)} .. ${Math.round(base + high)}, ` +
    `+-${Math.round((high - low) / 2)})` + (bElo === null ? " relative to B" : "");
}

async function main() {
  const args = parseArgs(process.argv);
  const jobs = [];
  for (let g = 0; g < args.games; g++) jobs.push({ opening: Openings[Math.floor(g / 2) % Openings.length], aWhite: g % 2 === 0, g });
  const results = [];
  let next = 0;
  async function worker() {
    while (next < jobs.length) {
      const job = jobs[next++];
      const r = await playGame(args, job.opening, job.aWhite);
      results.push(r.score);
      console.log(`game ${job.g + 1}: A ${job.aWhite ? "white" : "black"}, ${job.opening}: ${r.score} (${r.why})`);
    }
  }
  await Promise.all(Array.from({ length: args.parallel }, worker));
  console.log(summary(results, args.bElo));
}

main().catch((error) => { console.error(error.message); process.exit(1); });
