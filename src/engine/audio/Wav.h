// WAV files: 16-bit mono PCM, what the mixer loads clips from and what the sound tools write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A complete RIFF/WAVE file holding `samples` (−1..1, clipped) at `sampleRate` Hz.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);
// Writes EncodeWav's file; false (logged) when it cannot.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
