#pragma once
// What the QtMultimedia slots check before they reach Qt, where the test needs QtMultimedia itself.
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaPlayer>

#include <cstring>
#include <link.h>

//! Whether the process plays media through Qt's FFmpeg backend: Qt loads the plugin of the one
//! backend it chose (QT_MEDIA_BACKEND, else its default) when the first media object is made.
inline bool tarnwickFFmpegMediaBackendLoaded()
{
  const auto isFFmpegPlugin = [](dl_phdr_info* info, size_t, void*) -> int {
    static const char plugin[] = "/libffmpegmediaplugin.so";
    const size_t length = std::strlen(info->dlpi_name);
    return length >= sizeof(plugin) - 1 && std::strcmp(info->dlpi_name + length - (sizeof(plugin) - 1), plugin) == 0;
  };
  return dl_iterate_phdr(isFFmpegPlugin, nullptr) != 0;
}

//! Whether the player can play without ending the process. Qt 6.4's FFmpeg backend writes the
//! sound into what the audio output's sink opened without testing that it opened anything,
//! which an output without an audio device does not: its audio thread crashes. Other backends
//! play such an output's media to its end without sound.
inline bool tarnwickPlayerCanPlay(QMediaPlayer* player)
{
  const QAudioOutput* output = player->audioOutput();
  return !output || !output->device().isNull() || !tarnwickFFmpegMediaBackendLoaded();
}
