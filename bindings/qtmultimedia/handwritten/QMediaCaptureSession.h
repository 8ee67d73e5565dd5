  /* Sets a capture session's audio input or output through one shared helper, which gets the
     matching getter and setter as member pointers and the new endpoint unwrapped. */
  void setAudioInput(QMediaCaptureSession* self, TarnwickKeepWhileSet<QAudioInput*> input)
  {
    tarnwickReplaceAudioEndpoint(self, &QMediaCaptureSession::audioInput, &QMediaCaptureSession::setAudioInput,
                                 static_cast<QAudioInput*>(input));
  }
  void setAudioOutput(QMediaCaptureSession* self, TarnwickKeepWhileSet<QAudioOutput*> output)
  {
    tarnwickReplaceAudioEndpoint(self, &QMediaCaptureSession::audioOutput, &QMediaCaptureSession::setAudioOutput,
                                 static_cast<QAudioOutput*>(output));
  }
