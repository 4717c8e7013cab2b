// One streamed music track: Ogg Vorbis decoded a block at a time into two OpenAL buffers
// that a worker thread refills every 100 ms.
// Owner: SoundLibrary (created by its init, closed and deleted by its shutdown).
//
// Threads: the main thread calls everything; the worker (a std::thread, started by the first
// play and joined by close) only runs update(). Every operation takes the stream's recursive
// mutex, because update() calls stop() with the lock held. close() lets go of the lock
// while it waits for the worker, so never call it with the lock held.
#pragma once
#include "core/Singleton.h"

#include <AL/al.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tarvek
{

class MusicStream : public Singleton<MusicStream>
{
public:
    // Bytes of 16-bit PCM decoded into one streaming buffer per refill.
    static constexpr size_t BlockSize = 122880;

    // folder prefixes every file name; a silent stream (no audio device) decodes nothing
    // but still checks the files it opens.
    MusicStream(const std::string& folder, bool silent);
    ~MusicStream();

    // Closes the current track and opens folder + fileName. Throws GameError naming the file.
    void open(const std::string& fileName);
    // Stops the worker and frees the source, the buffers and the decoder.
    void close();
    // Starts playing from the current position unless already playing.
    void play(bool loop);
    // Stops and rewinds to the start; the worker stays and idles.
    void stop();
    bool isPlaying();
    void setVolume(float gain);
    // The refill step the worker runs every 100 ms.
    void update();

    // Main thread: writes an error the worker met to stderr once; true when there was one.
    // Costs one atomic load when there is nothing to report.
    bool reportWorkerError();

    // The open file's name ("" when closed), its channel count and sample rate.
    std::string getFileName();
    int getChannels();
    long getRate();

private:
    struct Decoder;

    // Decodes up to one block into buffer; false when there was nothing left to decode.
    bool fill(ALuint buffer);
    void rewind();
    void workerLoop();

    const std::string mFolder;
    const bool mSilent;
    std::recursive_mutex mMutex;
    std::unique_ptr<Decoder> mDecoder;
    std::string mFileName;
    ALenum mFormat = AL_FORMAT_STEREO16;
    ALuint mBuffers[2] = {0, 0};
    ALuint mSource = 0;
    bool mHasSource = false;
    bool mLoop = true;
    // Between play() and stop() (or the end of a track that does not loop).
    bool mActive = false;
    float mVolume = 1.0f;
    std::vector<char> mBlock;

    std::thread mWorker;
    std::atomic<bool> mStreaming{false};
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    std::atomic<bool> mHasWorkerError{false};
    std::string mWorkerError;
};

} // namespace Tarvek
