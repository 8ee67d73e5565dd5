  /* Sets a player's audio output through the helper the capture session's setters use. */
  void setAudioOutput(QMediaPlayer* self, TarnwickKeepWhileSet<QAudioOutput*> output)
  {
    tarnwickReplaceAudioEndpoint(self, &QMediaPlayer::audioOutput, &QMediaPlayer::setAudioOutput,
                                 static_cast<QAudioOutput*>(output));
  }
