/*
 * Streams a Vorbis track through two OpenAL buffers that take turns on one source. open prepares
 * the decoder and source, play fills and queues the buffers and starts the worker, and the
 * worker's update refills whichever buffers have been played. mMutex guards the decoder and
 * source, while mWakeMutex only pairs the mStreaming flag with the condition variable that cuts
 * the worker's wait short. An error on the worker is stored and stops the track, and the main
 * thread prints it through reportWorkerError.
 */
#include "audio/MusicStream.h"

#include "core/Error.h"

#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>

namespace Tarvek
{

namespace
{

// OpenAL keeps an error until it is read, so callers clear it with alGetError() first; otherwise
// an older failure would be blamed on the calls being checked.
void checkAL()
{
    if (alGetError() != AL_NO_ERROR)
        throw GameError("OpenAL error was raised.");
}

const char* decoderErrorText(long code)
{
    switch (code)
    {
    case OV_EREAD:
        return "Read from media.";
    case OV_ENOTVORBIS:
        return "Not Vorbis data.";
    case OV_EVERSION:
        return "Vorbis version mismatch.";
    case OV_EBADHEADER:
        return "Invalid Vorbis header.";
    case OV_EFAULT:
        return "Internal logic fault (bug or heap/stack corruption.";
    default:
        return "Unknown Ogg error.";
    }
}

} // namespace

// info and comment point into data owned by file, so they are valid only until ov_clear.
struct MusicStream::Decoder
{
    OggVorbis_File file;
    vorbis_info* info = nullptr;
    vorbis_comment* comment = nullptr;
};

MusicStream::MusicStream(const std::string& folder, bool silent)
    : mFolder(folder), mSilent(silent), mBlock(BlockSize)
{
}

// An exception leaving a destructor would end the process, so a failing close is only printed.
MusicStream::~MusicStream()
{
    try
    {
        close();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Music: %s\n", e.what());
    }
}

void MusicStream::open(const std::string& fileName)
{
    // Has to run before the lock is taken, because it joins a worker that may need that lock.
    close();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const std::string path = mFolder + fileName;
    auto decoder = std::make_unique<Decoder>();
    int result = ov_fopen(path.c_str(), &decoder->file);
    if (result != 0)
    {
        // Opening the file again tells the two failures apart: if this works, the file is there
        // but its content was refused.
        if (std::FILE* f = std::fopen(path.c_str(), "rb"))
        {
            std::fclose(f);
            throw GameError("Cannot play the music \"" + path + "\": " + decoderErrorText(result));
        }
        throw GameError("Cannot open the music \"" + path + "\"");
    }
    decoder->info = ov_info(&decoder->file, -1);
    decoder->comment = ov_comment(&decoder->file, -1);
    // Both formats are 16-bit, matching the two-byte samples that fill asks ov_read for.
    mFormat = decoder->info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    mDecoder = std::move(decoder);
    mFileName = fileName;
    mActive = false;
    mLoop = true;
    // A silent stream keeps its decoder, so the channel count and rate can still be read; with
    // mHasSource false, play and update return at once.
    if (mSilent)
        return;
    alGetError();
    alGenBuffers(2, mBuffers);
    checkAL();
    alGenSources(1, &mSource);
    if (alGetError() != AL_NO_ERROR)
    {
        // mHasSource is still false here, so close would not free these buffers.
        alDeleteBuffers(2, mBuffers);
        throw GameError("OpenAL error was raised.");
    }
    mHasSource = true;
    // Placed at the listener, relative to it and without rolloff, the music sounds the same
    // wherever the listener moves.
    alSource3f(mSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(mSource, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(mSource, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(mSource, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(mSource, AL_GAIN, mVolume);
}

void MusicStream::close()
{
    std::thread worker;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        {
            // Changing the flag under the wake mutex keeps the change from slipping between the
            // worker's test of it and its wait, which would cost a full 100 ms.
            std::lock_guard<std::mutex> wake(mWakeMutex);
            mStreaming = false;
        }
        // Moving the thread out leaves mWorker not joinable, so the next play starts a new one.
        worker = std::move(mWorker);
    }
    mWake.notify_all();
    // The worker may be waiting for the lock: join without holding it.
    if (worker.joinable())
        worker.join();

    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mActive = false;
    if (mHasSource)
    {
        // Cleared before the calls that can throw, so a later close does not delete the same
        // source again.
        mHasSource = false;
        alSourceStop(mSource);
        // OpenAL refuses to delete a buffer that is attached to a source, so the source lets go of
        // them and is deleted first.
        alSourcei(mSource, AL_BUFFER, 0);
        alGetError();
        alDeleteSources(1, &mSource);
        checkAL();
        alDeleteBuffers(2, mBuffers);
        checkAL();
    }
    if (mDecoder)
    {
        // Decoder has no destructor of its own, so the Vorbis state and its open file are released
        // here.
        ov_clear(&mDecoder->file);
        mDecoder.reset();
    }
    mFileName.clear();
}

void MusicStream::play(bool loop)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mHasSource || isPlaying())
        return;
    // A track that ran out (or starved) starts again from the top.
    if (mActive)
        stop();
    alSourcei(mSource, AL_BUFFER, 0);
    // Set before the filling below, because fill reads it when it reaches the end of the track.
    mLoop = loop;
    alGetError();
    int filled = 0;
    // At 44100 Hz in stereo a second takes 176400 bytes, so a block lasts about 0.7 s and the pair
    // about 1.4 s, well above the 100 ms between refills.
    for (ALuint buffer : mBuffers)
    {
        if (!fill(buffer))
            break;
        ++filled;
    }
    if (filled == 0)
        return;
    // Filling stops at the first failure, so the filled buffers are the first ones in mBuffers.
    alSourceQueueBuffers(mSource, filled, mBuffers);
    checkAL();
    alSourcePlay(mSource);
    mActive = true;
    {
        // Must be true before the thread starts, or workerLoop would end at once.
        std::lock_guard<std::mutex> wake(mWakeMutex);
        mStreaming = true;
    }
    if (!mWorker.joinable())
        mWorker = std::thread(&MusicStream::workerLoop, this);
}

void MusicStream::stop()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Leaves mStreaming set: the worker goes on looping, but update returns while mActive is
    // false.
    mActive = false;
    if (mHasSource)
    {
        alSourceStop(mSource);
        alSourcei(mSource, AL_BUFFER, 0);
    }
    rewind();
}

bool MusicStream::isPlaying()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mHasSource)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void MusicStream::setVolume(float gain)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Kept even without a source, so that open can give it to the next one.
    mVolume = gain;
    if (mHasSource)
        alSourcef(mSource, AL_GAIN, gain);
}

void MusicStream::update()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mHasSource || !mActive)
        return;
    alGetError();
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        checkAL();
        // A buffer that gets no data stays out of the queue. At the end of a track that does not
        // loop, the queue therefore drains to zero, which is the sign to stop below.
        if (fill(buffer))
        {
            alSourceQueueBuffers(mSource, 1, &buffer);
            checkAL();
        }
    }
    ALint queued = 0;
    alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0)
    {
        // A track that does not loop has played out: rewind for the next play.
        stop();
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    // The source ran dry before a refill (the machine stalled): carry on.
    if (state != AL_PLAYING)
        alSourcePlay(mSource);
}

// Gathers the pieces ov_read returns until the block is full or the data ends. With 100000 bytes
// left in a looping track, those go in first and the other 22880 come from its start. The caller
// must hold the lock and have a decoder open.
bool MusicStream::fill(ALuint buffer)
{
    OggVorbis_File* file = &mDecoder->file;
    size_t size = 0;
    // Allows one rewind before anything was decoded; a stream that then gives nothing is empty.
    bool decodedSinceRewind = true;
    while (size < BlockSize)
    {
        int section = 0;
        long result = ov_read(file, mBlock.data() + size, int(BlockSize - size), 0, 2, 1, &section);
        if (result > 0)
        {
            size += size_t(result);
            decodedSinceRewind = true;
        }
        else if (result == 0)
        {
            // A looping track continues from its start inside the same block: no gap at the seam.
            if (!mLoop || !decodedSinceRewind)
                break;
            rewind();
            decodedSinceRewind = false;
        }
        else if (result == OV_HOLE)
            break;
        else
            throw GameError(decoderErrorText(result));
    }
    if (size == 0)
        return false;
    // OpenAL copies the data, so mBlock can be used again for the next buffer.
    alBufferData(buffer, mFormat, mBlock.data(), ALsizei(size), ALsizei(mDecoder->info->rate));
    checkAL();
    return true;
}

void MusicStream::rewind()
{
    if (mDecoder)
        ov_pcm_seek(&mDecoder->file, 0);
}

void MusicStream::workerLoop()
{
    while (mStreaming)
    {
        try
        {
            update();
        }
        catch (const std::exception& e)
        {
            // The text is written under the lock before the flag is raised, so a reader that sees
            // the flag finds the whole message.
            std::lock_guard<std::recursive_mutex> lock(mMutex);
            mWorkerError = mFileName + ": " + e.what();
            mHasWorkerError = true;
            try
            {
                // Clears mActive, so the next rounds do not run into the same error again.
                stop();
            }
            catch (const std::exception&)
            {
            }
        }
        // mMutex is not held during this wait, so the main thread can use the stream between
        // refills.
        std::unique_lock<std::mutex> wake(mWakeMutex);
        mWake.wait_for(wake, std::chrono::milliseconds(100), [this] { return !mStreaming; });
    }
}

bool MusicStream::reportWorkerError()
{
    // Tested before locking, so a call with nothing to report does not wait while the worker
    // decodes.
    if (!mHasWorkerError)
        return false;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::fprintf(stderr, "Music stopped: %s\n", mWorkerError.c_str());
    mWorkerError.clear();
    mHasWorkerError = false;
    return true;
}

std::string MusicStream::getFileName()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mFileName;
}

int MusicStream::getChannels()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mDecoder ? mDecoder->info->channels : 0;
}

long MusicStream::getRate()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mDecoder ? mDecoder->info->rate : 0;
}

} // namespace Tarvek
