#pragma once

// A small sound bank whose sounds are easy to tell apart by ear and by measurement.
inline constexpr const char* TEST_BANK = R"({
  "parameters": {
    "vol_sfx": {"range": [0, 100], "default": 100, "bus": "sfx", "curve": [[0, 0], [100, 1]]},
    "vol_music": {"range": [0, 100], "default": 100, "bus": "music", "curve": [[0, 0], [100, 1]]},
    "speed": {"range": [0, 10], "default": 0}
  },
  "switches": {"surface": ["soft", "hard"]},
  "snapshots": {
    "muffle": {"sfxLowpass": 400, "fade": 0},
    "blip": {"musicGain": 0.5, "hold": 0.5, "fade": 0}
  },
  "instruments": {"bell": {"env": {"a": 0.002, "d": 0.2, "s": 0, "r": 0.05}}},
  "music": {"fade": 0.05, "tunes": {
    "alpha": {"tempo": 240, "bars": 4, "seed": 1, "lead": "bell", "progression": [0, 3, 4, 0]},
    "beta": {"tempo": 240, "bars": 4, "seed": 2, "lead": "bell", "progression": [0, 4, 5, 3]}
  }},
  "states": {
    "water": {"default": "dry", "values": {"wet": {"snapshot": "muffle"}, "dry": {}}},
    "world": {"values": {"a": {"tune": "alpha"}, "b": {"tune": "beta"}}}
  },
  "sounds": {
    "low": {"peak": 0.5, "layers": [{"freq": 300, "dur": 0.3, "env": {"s": 1, "r": 0.01}}]},
    "high": {"peak": 0.5, "layers": [{"freq": 3000, "dur": 0.3, "env": {"s": 1, "r": 0.01}}]},
    "hum": {"peak": 0.5, "loop": true, "length": 0.5, "layers": [{"freq": 440, "dur": 0.7, "env": {"s": 1, "r": 0}}]}
  },
  "events": {
    "ping": {"play": "high"},
    "hit": {"play": {"switch": "surface", "cases": {"soft": "low", "hard": "high"}, "default": "soft"}},
    "hum_start": {"play": "hum", "loop": "hum", "rtpc": [{"name": "speed", "target": "volume", "curve": [[0, 0], [10, 1]]}]},
    "hum_stop": {"stop": "hum", "fade": 0.01},
    "music_on": {"music": true},
    "music_off": {"music": false},
    "late": {"play": "high", "delay": 0.5},
    "blip": {"snapshot": "blip"}
  }
})";
