// Audio: the sound device. Sources keep their own clock (real time, from the frame clock), so
// they play, pause and end on time whether or not a device exists; the mixer only makes them
// heard. When no device opens, not even SDL's silent "dummy" one, or with --mute, the game
// runs without sound and never fails for it.
#pragma once

class AudioSource;

class Audio {
public:
    // Opens the device: the platform's, else the dummy driver, else none. Runs that show
    // nothing (headless) ask for the dummy driver straight away: no one listens, and the
    // platform's driver would only complain on machines without a sound card.
    static void Open(bool mute, bool silentDriverOnly = false);
    static void Close();
    // Whether sources are mixed (a device is open and sound is not muted).
    static bool audible() { return open_ && !muted_; }
    static bool muted() { return muted_; }

    // A mixer channel for a source (the mixer grows as needed), or -1 when not audible.
    static int AcquireChannel(AudioSource* source);
    static void ReleaseChannel(int channel, const AudioSource* source);

private:
    static inline bool open_ = false;
    static inline bool muted_ = false;
    static inline bool startedSubsystem_ = false;
};
