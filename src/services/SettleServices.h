#pragma once

namespace engine {
class Engine;
}

// Waits, in real time, for the answers to the requests the outside services
// have started, and runs on this thread the main-thread work they lead to,
// without running frames: a headless run of N frames stays N frames long, and
// what the answers change still shows in its log and files. Each request is
// bounded by its timeout; the whole wait by maxSeconds.
void SettleServices(engine::Engine& engine, double maxSeconds = 30);
