/*
 * Cycles a fixed set of buffers through one OpenAL source. The constructor fills and queues them
 * before playback starts; after that refill() hands the mixer the current voices, renders each
 * buffer the source has finished and puts it back at the tail. Without a context, refill() and the
 * destructor return at once.
 */
#include "app/web/web_audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace app {

WebAudio::WebAudio(const SoundLibrary* library)
    : library_(library),
      mixed_(static_cast<size_t>(kBufferFrames) * kChannels),
      samples_(mixed_.size()) {
    mixer_.reserve(kBufferFrames);
    device_ = alcOpenDevice(nullptr);
    if (device_) context_ = alcCreateContext(device_, nullptr);
    if (!context_) {
        eng::logWarning(
            "audio: this browser gives the page no audio context; the game runs silent");
        if (device_) alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    alcMakeContextCurrent(context_);
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_.data());
    // Four buffers of 1024 frames at 44100 Hz give about 93 ms of lead before the first refill().
    for (ALuint buffer : buffers_)
        queue(buffer);
    alSourcePlay(source_);
}

WebAudio::~WebAudio() {
    if (!context_) return;
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void WebAudio::queue(ALuint buffer) {
    mixer_.render(mixed_, kChannels);
    std::transform(mixed_.begin(), mixed_.end(), samples_.begin(), [this](float s) {
        // Clamping comes before scaling so the result fits 16 bits: 1.5 becomes 1.0 and then
        // 32767, not 49151. The peak is taken after it and so stays within 1.
        s = std::clamp(s, -1.0f, 1.0f);
        peak_ = std::max(peak_, std::abs(s));
        return static_cast<int16_t>(std::lround(s * 32767.0f));
    });
    alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), kSampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
}

void WebAudio::refill(const eng::Audio& audio) {
    if (!context_) return;
    incoming_ = Mixer::snapshot(audio.voices(), library_);
    mixer_.take(incoming_);
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        ALuint buffer = 0;
        // OpenAL refuses new data for a buffer that is still queued, so it is unqueued before
        // queue() fills it.
        alSourceUnqueueBuffers(source_, 1, &buffer);
        queue(buffer);
    }
    // A page in the background gets no frames; the source ran dry and starts again.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace app
