#pragma once
// A short description of a rendered sound that still tells two sounds apart: its length,
// its peak, its loudness in 16 stretches and 32 of its samples spread evenly over it.
// Stored for every sound of the game, it catches a change in any layer's timing, pitch,
// filter or level without keeping the samples themselves.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

struct SoundFingerprint {
    static constexpr size_t kStretches = 16;
    static constexpr size_t kProbes = 32;

    size_t samples = 0;
    double peak = 0;
    std::vector<double> rms;     // one per stretch
    std::vector<double> probes;  // the samples at evenly spread positions

    static SoundFingerprint of(const std::vector<float>& s) {
        SoundFingerprint f;
        f.samples = s.size();
        for (float v : s)
            f.peak = std::max(f.peak, std::abs(double(v)));
        for (size_t b = 0; b < kStretches && !s.empty(); ++b) {
            size_t begin = s.size() * b / kStretches, end = s.size() * (b + 1) / kStretches;
            double energy = 0;
            for (size_t i = begin; i < end; ++i)
                energy += double(s[i]) * s[i];
            f.rms.push_back(end > begin ? std::sqrt(energy / double(end - begin)) : 0);
        }
        for (size_t p = 0; p < kProbes && !s.empty(); ++p)
            f.probes.push_back(s[(s.size() - 1) * p / (kProbes - 1)]);
        return f;
    }

    nlohmann::json toJson() const {
        return {{"samples", samples}, {"peak", peak}, {"rms", rms}, {"probes", probes}};
    }

    static SoundFingerprint fromJson(const nlohmann::json& json) {
        SoundFingerprint f;
        f.samples = json.at("samples").get<size_t>();
        f.peak = json.at("peak").get<double>();
        f.rms = json.at("rms").get<std::vector<double>>();
        f.probes = json.at("probes").get<std::vector<double>>();
        return f;
    }
};
