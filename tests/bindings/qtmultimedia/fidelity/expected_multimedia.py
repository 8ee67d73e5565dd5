"""The reference QtMultimedia binding (written against Qt 6.11): the registration table, the
aliases and list converters, the wrapper slot lists, the shells' overrides and the re-declared
enums; and what the installed Qt 6.4.2 lacks of them. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n consecutive
meta methods of that name."""

# Every row, in wrapper-name order; QObject classes register through their meta object.
ROWS = [
    "QAudio", "QAudioBuffer", "QAudioBufferInput", "QAudioBufferOutput", "QAudioDecoder", "QAudioDevice",
    "QAudioFormat", "QAudioInput", "QAudioOutput", "QAudioSink", "QAudioSource", "QCamera", "QCameraDevice",
    "QCameraFormat", "QCapturableWindow", "QGraphicsVideoItem", "QImageCapture", "QMediaCaptureSession",
    "QMediaDevices", "QMediaFormat", "QMediaMetaData", "QMediaPlayer", "QMediaRecorder", "QMediaTimeRange",
    "QMediaTimeRange::Interval", "QPlaybackOptions", "QScreenCapture", "QSoundEffect", "QVideoFrame",
    "QVideoFrameFormat", "QVideoFrameInput", "QVideoFrame::PaintOptions", "QVideoSink", "QVideoWidget",
    "QWindowCapture",
]
QOBJECT_ROWS = {
    "QAudioBufferInput", "QAudioBufferOutput", "QAudioDecoder", "QAudioInput", "QAudioOutput", "QAudioSink",
    "QAudioSource", "QCamera", "QGraphicsVideoItem", "QImageCapture", "QMediaCaptureSession", "QMediaDevices",
    "QMediaPlayer", "QMediaRecorder", "QScreenCapture", "QSoundEffect", "QVideoFrameInput", "QVideoSink",
    "QVideoWidget", "QWindowCapture",
}
SHELL = QOBJECT_ROWS | {"QAudioFormat", "QMediaFormat", "QMediaMetaData", "QVideoFrameFormat",
                        "QVideoFrame::PaintOptions"}
FLAGS = {
    "QAudioBuffer": 0x80000000, "QAudioSink": 0x80000000, "QAudioSource": 0x80000000,
    "QMediaFormat": 0x40000000, "QPlaybackOptions": 0x40000000,
    "QMediaTimeRange::Interval": 0x40000000,   # compared by value, as C++ does
    "QMediaTimeRange": 0xc0000c03,
    **dict.fromkeys(["QAudioDevice", "QAudioFormat", "QCameraDevice", "QCameraFormat", "QCapturableWindow",
                     "QMediaMetaData", "QVideoFrame", "QVideoFrameFormat"], 0xc0000000),
}

# The sample formats' lists first (16-bit elements), then the lists of 32-bit enums as int lists.
ALIASES = [
    ("QList<QAudioFormat::SampleFormat>", "QList<quint16>"),
    ("QList<QImageCapture::FileFormat>", "QList<int>"),
    ("QList<QMediaFormat::AudioCodec>", "QList<int>"),
    ("QList<QMediaFormat::FileFormat>", "QList<int>"),
    ("QList<QMediaFormat::VideoCodec>", "QList<int>"),
    ("QList<QMediaMetaData::Key>", "QList<int>"),
]
LIST_CONVERTERS = ["QAudioDevice", "QCameraDevice", "QCameraFormat", "QCapturableWindow", "QMediaMetaData",
                   "QMediaTimeRange::Interval"]

# Re-declared enums: class -> {enum: (keys in order, flag types over it)}.
ENUMS = {
    "QAudio": {
        "Error": (["NoError", "OpenError", "IOError", "UnderrunError", "FatalError"], []),
        "State": (["ActiveState", "SuspendedState", "StoppedState", "IdleState"], []),
        "VolumeScale": (["LinearVolumeScale", "CubicVolumeScale", "LogarithmicVolumeScale", "DecibelVolumeScale"],
                        []),
    },
    "QAudioFormat": {
        "AudioChannelPosition": ([
            "UnknownPosition", "FrontLeft", "FrontRight", "FrontCenter", "LFE", "BackLeft", "BackRight",
            "FrontLeftOfCenter", "FrontRightOfCenter", "BackCenter", "SideLeft", "SideRight", "TopCenter",
            "TopFrontLeft", "TopFrontCenter", "TopFrontRight", "TopBackLeft", "TopBackCenter", "TopBackRight", "LFE2",
            "TopSideLeft", "TopSideRight", "BottomFrontCenter", "BottomFrontLeft", "BottomFrontRight"], []),
        "ChannelConfig": (["ChannelConfigUnknown", "ChannelConfigMono", "ChannelConfigStereo", "ChannelConfig2Dot1",
                           "ChannelConfig3Dot0", "ChannelConfig3Dot1", "ChannelConfigSurround5Dot0",
                           "ChannelConfigSurround5Dot1", "ChannelConfigSurround7Dot0", "ChannelConfigSurround7Dot1"],
                          []),
        "SampleFormat": (["Unknown", "UInt8", "Int16", "Int32", "Float", "NSampleFormats"], []),
    },
    "QAudioDevice": {"Mode": (["Null", "Input", "Output"], [])},
    "QCamera": {"Feature": (["ColorTemperature", "ExposureCompensation", "IsoSensitivity", "ManualExposureTime",
                             "CustomFocusPoint", "FocusDistance"], ["Features"])},
    "QCameraDevice": {"Position": (["UnspecifiedPosition", "BackFace", "FrontFace"], [])},
    "QMediaMetaData": {"Key": ([
        "Title", "Author", "Comment", "Description", "Genre", "Date", "Language", "Publisher", "Copyright", "Url",
        "Duration", "MediaType", "FileFormat", "AudioBitRate", "AudioCodec", "VideoBitRate", "VideoCodec",
        "VideoFrameRate", "AlbumTitle", "AlbumArtist", "ContributingArtist", "TrackNumber", "Composer",
        "LeadPerformer", "ThumbnailImage", "CoverArtImage", "Orientation", "Resolution", "HasHdrContent"], [])},
    # In ASCII order of the enum names: a key two of them share is the later one's on the class.
    "QMediaFormat": {
        "AudioCodec": (["Unspecified", "MP3", "AAC", "AC3", "EAC3", "FLAC", "DolbyTrueHD", "Opus", "Vorbis", "Wave",
                        "WMA", "ALAC", "LastAudioCodec"], []),
        "ConversionMode": (["Encode", "Decode"], []),
        "FileFormat": (["UnspecifiedFormat", "WMV", "AVI", "Matroska", "MPEG4", "Ogg", "QuickTime", "WebM",
                        "Mpeg4Audio", "AAC", "WMA", "MP3", "FLAC", "Wave", "LastFileFormat"], []),
        "ResolveFlags": (["NoFlags", "RequiresVideo"], []),
        "VideoCodec": (["Unspecified", "MPEG1", "MPEG2", "MPEG4", "H264", "H265", "VP8", "VP9", "AV1", "Theora",
                        "WMV", "MotionJPEG", "LastVideoCodec"], []),
    },
    "QPlaybackOptions": {"PlaybackIntent": (["Playback", "LowLatencyStreaming"], [])},
    "QVideoFrame": {
        "HandleType": (["NoHandle", "RhiTextureHandle"], []),
        "MapMode": (["NotMapped", "ReadOnly", "WriteOnly", "ReadWrite"], []),
        "RotationAngle": (["Rotation0", "Rotation90", "Rotation180", "Rotation270"], []),
    },
    "QVideoFrame::PaintOptions": {"PaintFlag": (["DontDrawSubtitles"], ["PaintFlags"])},
    "QVideoFrameFormat": {
        "ColorRange": (["ColorRange_Unknown", "ColorRange_Video", "ColorRange_Full"], []),
        "ColorSpace": (["ColorSpace_Undefined", "ColorSpace_BT601", "ColorSpace_BT709", "ColorSpace_AdobeRgb",
                        "ColorSpace_BT2020"], []),
        "ColorTransfer": (["ColorTransfer_Unknown", "ColorTransfer_BT709", "ColorTransfer_BT601",
                           "ColorTransfer_Linear", "ColorTransfer_Gamma22", "ColorTransfer_Gamma28",
                           "ColorTransfer_ST2084", "ColorTransfer_STD_B67"], []),
        "Direction": (["TopToBottom", "BottomToTop"], []),
        "PixelFormat": ([
            "Format_Invalid", "Format_ARGB8888", "Format_ARGB8888_Premultiplied", "Format_XRGB8888",
            "Format_BGRA8888", "Format_BGRA8888_Premultiplied", "Format_BGRX8888", "Format_ABGR8888",
            "Format_XBGR8888", "Format_RGBA8888", "Format_RGBX8888", "Format_AYUV", "Format_AYUV_Premultiplied",
            "Format_YUV420P", "Format_YUV422P", "Format_YV12", "Format_UYVY", "Format_YUYV", "Format_NV12",
            "Format_NV21", "Format_IMC1", "Format_IMC2", "Format_IMC3", "Format_IMC4", "Format_Y8", "Format_Y16",
            "Format_P010", "Format_P016", "Format_SamplerExternalOES", "Format_Jpeg", "Format_SamplerRect",
            "Format_YUV420P10"], []),
        "YCbCrColorSpace": (["YCbCr_Undefined", "YCbCr_BT601", "YCbCr_BT709", "YCbCr_xvYCC601", "YCbCr_xvYCC709",
                             "YCbCr_JPEG", "YCbCr_BT2020"], []),
    },
}

EXPECTED = {
    "QAudio": ["static_QAudio_convertVolume"],
    "QAudioFormat": [
        "new_QAudioFormat", "delete_QAudioFormat", "bytesForDuration", "bytesForFrames", "bytesPerFrame",
        "bytesPerSample", "channelConfig", "channelCount", "channelOffset",
        "static_QAudioFormat_defaultChannelConfigForChannelCount", "durationForBytes", "durationForFrames",
        "framesForBytes", "framesForDuration", "isValid", "normalizedSampleValue", "__ne__", "__eq__", "sampleFormat",
        "sampleRate", "setChannelConfig", "setChannelCount", "setSampleFormat", "setSampleRate", "py_toString",
        "__nonzero__",
    ],
    "QAudioDevice": [
        "new_QAudioDevice (2)", "delete_QAudioDevice", "channelConfiguration", "description", "id", "isDefault",
        "isFormatSupported", "isNull", "maximumChannelCount", "maximumSampleRate", "minimumChannelCount",
        "minimumSampleRate", "mode", "__ne__", "operator_assign", "__eq__", "preferredFormat",
        "supportedSampleFormats", "swap", "__nonzero__",
    ],
    "QAudioBuffer": [
        "new_QAudioBuffer (6)", "delete_QAudioBuffer", "byteCount", "duration", "format", "frameCount", "isValid",
        "operator_assign", "sampleCount", "startTime", "swap", "__nonzero__",
    ],
    "QMediaDevices": [
        "new_QMediaDevices (2)", "delete_QMediaDevices", "static_QMediaDevices_audioInputs",
        "static_QMediaDevices_audioOutputs", "connectNotify", "py_q_connectNotify",
        "static_QMediaDevices_defaultAudioInput", "static_QMediaDevices_defaultAudioOutput",
        "static_QMediaDevices_defaultVideoInput", "static_QMediaDevices_videoInputs",
    ],
    "QAudioSink": [
        "new_QAudioSink (6)", "delete_QAudioSink", "bufferFrameCount", "bufferSize", "bytesFree", "elapsedUSecs",
        "error", "format", "framesFree", "isNull", "processedUSecs", "reset", "resume", "setBufferFrameCount",
        "setBufferSize", "setVolume", "start (2)", "state", "stop", "suspend", "volume", "__nonzero__",
    ],
    "QAudioSource": [
        "new_QAudioSource (6)", "delete_QAudioSource", "bufferFrameCount", "bufferSize", "bytesAvailable",
        "elapsedUSecs", "error", "format", "framesAvailable", "isNull", "processedUSecs", "reset", "resume",
        "setBufferFrameCount", "setBufferSize", "setVolume", "start (2)", "state", "stop", "suspend", "volume",
        "__nonzero__",
    ],
    "QAudioInput": ["new_QAudioInput (4)", "delete_QAudioInput", "device", "isMuted", "volume"],
    "QAudioOutput": ["new_QAudioOutput (4)", "delete_QAudioOutput", "device", "isMuted", "volume"],
    "QAudioDecoder": [
        "new_QAudioDecoder (2)", "delete_QAudioDecoder", "audioFormat", "bufferAvailable", "duration", "error",
        "errorString", "isDecoding", "isSupported", "position", "read", "setAudioFormat", "setSource",
        "setSourceDevice", "source", "sourceDevice",
    ],
    "QSoundEffect": [
        "new_QSoundEffect (4)", "delete_QSoundEffect", "audioDevice", "isLoaded", "isMuted", "isPlaying",
        "loopCount", "loopsRemaining", "setAudioDevice", "setLoopCount", "setMuted", "setSource", "setVolume",
        "source", "status", "static_QSoundEffect_supportedMimeTypes", "volume",
    ],
    "QMediaPlayer": [
        "new_QMediaPlayer (2)", "delete_QMediaPlayer", "activeAudioTrack", "activeSubtitleTrack", "activeVideoTrack",
        "audioBufferOutput", "audioOutput", "audioTracks", "bufferProgress", "bufferedTimeRange", "duration", "error",
        "errorString", "hasAudio", "hasVideo", "isAvailable", "isPlaying", "isSeekable", "loops", "mediaStatus",
        "metaData", "pitchCompensation", "pitchCompensationAvailability", "playbackOptions", "playbackRate",
        "playbackState", "position", "setActiveAudioTrack", "setActiveSubtitleTrack", "setActiveVideoTrack",
        "setAudioBufferOutput", "setLoops", "setVideoOutput", "setVideoSink", "source", "sourceDevice",
        "subtitleTracks", "videoOutput", "videoSink", "videoTracks", "setAudioOutput",
    ],
    "QMediaMetaData": [
        "new_QMediaMetaData", "delete_QMediaMetaData", "clear", "insert", "isEmpty", "static_QMediaMetaData_keyType",
        "keys", "static_QMediaMetaData_metaDataKeyToString", "__ne__", "__eq__", "operator_subscript", "remove",
        "stringValue", "value", "py_toString", "__nonzero__",
    ],
    "QMediaFormat": [
        "new_QMediaFormat (3)", "delete_QMediaFormat", "audioCodec", "static_QMediaFormat_audioCodecDescription",
        "static_QMediaFormat_audioCodecName", "fileFormat", "static_QMediaFormat_fileFormatDescription",
        "static_QMediaFormat_fileFormatName", "isSupported", "mimeType", "__ne__", "operator_assign", "__eq__",
        "resolveForEncoding", "setAudioCodec", "setFileFormat", "setVideoCodec", "supportedAudioCodecs",
        "supportedFileFormats", "supportedVideoCodecs", "swap", "videoCodec",
        "static_QMediaFormat_videoCodecDescription", "static_QMediaFormat_videoCodecName",
    ],
    "QMediaTimeRange": [
        "new_QMediaTimeRange (4)", "delete_QMediaTimeRange", "addInterval (2)", "addTimeRange", "clear", "contains",
        "earliestTime", "intervals", "isContinuous", "isEmpty", "latestTime", "__ne__", "__add__", "__iadd__ (2)",
        "__sub__", "__isub__ (2)", "operator_assign (2)", "__eq__", "removeInterval (2)", "removeTimeRange", "swap",
        "py_toString", "__nonzero__",
    ],
    "QMediaTimeRange::Interval": [
        "new_QMediaTimeRange__Interval (2)", "delete_QMediaTimeRange__Interval", "contains", "end", "isNormal",
        "normalized", "start", "translated", "py_toString",
    ],
    "QMediaCaptureSession": [
        "new_QMediaCaptureSession (2)", "delete_QMediaCaptureSession", "audioBufferInput", "audioInput",
        "audioOutput", "camera", "imageCapture", "recorder", "screenCapture", "setAudioBufferInput", "setCamera",
        "setImageCapture", "setRecorder", "setScreenCapture", "setVideoFrameInput", "setVideoOutput", "setVideoSink",
        "setWindowCapture", "videoFrameInput", "videoOutput", "videoSink", "windowCapture", "setAudioInput",
        "setAudioOutput",
    ],
    "QMediaRecorder": [
        "new_QMediaRecorder (2)", "delete_QMediaRecorder", "actualLocation", "addMetaData", "audioBitRate",
        "audioChannelCount", "audioSampleRate", "autoStop", "captureSession", "duration", "encodingMode", "error",
        "errorString", "isAvailable", "mediaFormat", "metaData", "outputDevice", "outputLocation", "quality",
        "recorderState", "setAudioBitRate", "setAudioChannelCount", "setAudioSampleRate", "setAutoStop",
        "setEncodingMode", "setMediaFormat", "setMetaData", "setOutputDevice", "setOutputLocation", "setQuality",
        "setVideoBitRate", "setVideoFrameRate", "setVideoResolution (2)", "videoBitRate", "videoFrameRate",
        "videoResolution",
    ],
    "QImageCapture": [
        "new_QImageCapture (2)", "delete_QImageCapture", "addMetaData", "captureSession", "error", "errorString",
        "fileFormat", "static_QImageCapture_fileFormatDescription", "static_QImageCapture_fileFormatName",
        "isAvailable", "isReadyForCapture", "metaData", "quality", "resolution", "setFileFormat", "setMetaData",
        "setQuality", "setResolution (2)", "static_QImageCapture_supportedFormats",
    ],
    "QCamera": [
        "new_QCamera (6)", "delete_QCamera", "cameraDevice", "cameraFormat", "captureSession", "colorTemperature",
        "customFocusPoint", "error", "errorString", "exposureCompensation", "exposureMode", "exposureTime",
        "flashMode", "focusDistance", "focusMode", "focusPoint", "isActive", "isAvailable",
        "isExposureModeSupported", "isFlashModeSupported", "isFlashReady", "isFocusModeSupported",
        "isTorchModeSupported", "isWhiteBalanceModeSupported", "isoSensitivity", "manualExposureTime",
        "manualIsoSensitivity", "maximumExposureTime", "maximumIsoSensitivity", "maximumZoomFactor",
        "minimumExposureTime", "minimumIsoSensitivity", "minimumZoomFactor", "setCameraDevice", "setCameraFormat",
        "setCustomFocusPoint", "setFocusDistance", "setFocusMode", "setZoomFactor", "supportedFeatures", "torchMode",
        "whiteBalanceMode", "zoomFactor",
    ],
    "QCameraDevice": [
        "new_QCameraDevice (2)", "delete_QCameraDevice", "description", "id", "isDefault", "isNull", "__ne__",
        "operator_assign", "__eq__", "photoResolutions", "position", "videoFormats", "py_toString", "__nonzero__",
    ],
    "QCameraFormat": [
        "new_QCameraFormat (2)", "delete_QCameraFormat", "isNull", "maxFrameRate", "minFrameRate", "__ne__",
        "operator_assign", "__eq__", "pixelFormat", "resolution", "py_toString", "__nonzero__",
    ],
    "QVideoFrame": [
        "new_QVideoFrame (4)", "delete_QVideoFrame", "bits (2)", "bytesPerLine", "endTime", "handleType", "height",
        "isMapped", "isReadable", "isValid", "isWritable", "map", "mapMode", "mappedBytes", "mirrored", "__ne__",
        "operator_assign", "__eq__", "paint", "pixelFormat", "planeCount", "rotationAngle", "setEndTime",
        "setMirrored", "setRotationAngle", "setStartTime", "setStreamFrameRate", "setSubtitleText", "size",
        "startTime", "streamFrameRate", "subtitleText", "surfaceFormat", "swap", "toImage", "unmap", "width",
        "py_toString", "__nonzero__",
    ],
    "QVideoFrame::PaintOptions": [
        "new_QVideoFrame__PaintOptions", "delete_QVideoFrame__PaintOptions", "py_set_aspectRatioMode",
        "py_get_aspectRatioMode", "py_set_backgroundColor", "py_get_backgroundColor", "py_set_paintFlags",
        "py_get_paintFlags",
    ],
    "QVideoFrameFormat": [
        "new_QVideoFrameFormat (3)", "delete_QVideoFrameFormat", "colorRange", "colorSpace", "colorTransfer",
        "fragmentShaderFileName", "frameHeight", "frameRate", "frameSize", "frameWidth",
        "static_QVideoFrameFormat_imageFormatFromPixelFormat", "isMirrored", "isValid", "maxLuminance", "__ne__",
        "operator_assign", "__eq__", "pixelFormat", "static_QVideoFrameFormat_pixelFormatFromImageFormat",
        "static_QVideoFrameFormat_pixelFormatToString", "planeCount", "scanLineDirection", "setColorRange",
        "setColorSpace", "setColorTransfer", "setFrameRate", "setFrameSize (2)", "setMaxLuminance", "setMirrored",
        "setScanLineDirection", "setStreamFrameRate", "setViewport", "setYCbCrColorSpace", "streamFrameRate", "swap",
        "updateUniformData", "vertexShaderFileName", "viewport", "yCbCrColorSpace", "py_toString", "__nonzero__",
    ],
    "QVideoSink": [
        "new_QVideoSink (2)", "delete_QVideoSink", "setSubtitleText", "setVideoFrame", "subtitleText", "videoFrame",
        "videoSize",
    ],
    "QVideoWidget": [
        "new_QVideoWidget (2)", "delete_QVideoWidget", "aspectRatioMode", "py_q_event", "py_q_hideEvent",
        "py_q_moveEvent", "py_q_resizeEvent", "py_q_showEvent", "py_q_sizeHint", "videoSink",
    ],
    "QGraphicsVideoItem": [
        "new_QGraphicsVideoItem (2)", "delete_QGraphicsVideoItem", "aspectRatioMode", "py_q_boundingRect",
        "py_q_itemChange", "nativeSize", "offset", "paint (2)", "py_q_paint (2)", "setAspectRatioMode", "setOffset", "setSize",
        "size", "py_q_timerEvent", "py_q_type", "videoSink",
    ],
}

# (class, reference entry, entry as generated or None when the slot is absent, reason).
QT64_DIFFERENCES = [
    # Python compares these values as C++ does, by value (their operators are bound).
    ("QMediaTimeRange::Interval", "start", ["__ne__", "__eq__", "start"], "compares by value, as C++ does"),
    ("QMediaDevices", "connectNotify", None, "QMediaDevices does not override connectNotify in Qt 6.4"),
    ("QMediaDevices", "py_q_connectNotify", None, "QMediaDevices does not override connectNotify in Qt 6.4"),
    *[("QAudioSink", e, None, "Qt 6.4 has no frame-count API of sinks")
      for e in ("bufferFrameCount", "framesFree", "setBufferFrameCount")],
    *[("QAudioSource", e, None, "Qt 6.4 has no frame-count API of sources")
      for e in ("bufferFrameCount", "framesAvailable", "setBufferFrameCount")],
    *[("QMediaPlayer", e, None, "newer than Qt 6.4") for e in (
        "audioBufferOutput", "isPlaying", "pitchCompensation", "pitchCompensationAvailability", "playbackOptions",
        "setAudioBufferOutput")],
    # Not Qt: playing through an audio output without a device ends the process in Qt 6.4's
    # FFmpeg backend; the wrapper slot that refuses it stands before Qt's slot.
    ("QMediaPlayer", "playbackRate", ["play", "playbackRate"], "a checked Qt slot gets a wrapper slot"),
    # Not Qt: the player reads its source device without owning it; the wrapper slot that keeps
    # it alive stands before Qt's slot.
    ("QMediaPlayer", "setLoops", ["setLoops", "setSourceDevice (2)"],
     "a Qt slot keeping its argument gets a wrapper slot"),
    ("QMediaMetaData", "py_toString", None, "Qt 6.4 has no debug text of metadata"),
    *[("QMediaCaptureSession", e, None, "newer than Qt 6.4") for e in (
        "audioBufferInput", "screenCapture", "setAudioBufferInput", "setScreenCapture", "setVideoFrameInput",
        "setWindowCapture", "videoFrameInput", "windowCapture")],
    *[("QMediaRecorder", e, None, "newer than Qt 6.4") for e in ("autoStop", "outputDevice", "setAutoStop",
                                                                 "setOutputDevice")],
    ("QCameraFormat", "py_toString", None, "Qt 6.4 has no debug text of camera formats"),
    # Qt 6.4 has no QVideoFrame(QImage) and no stream frame rates.
    ("QVideoFrame", "new_QVideoFrame (4)", "new_QVideoFrame (3)", "Qt 6.4 makes no frame of an image"),
    ("QVideoFrame", "setStreamFrameRate", None, "newer than Qt 6.4"),
    ("QVideoFrame", "streamFrameRate", None, "newer than Qt 6.4"),
    ("QVideoFrameFormat", "setStreamFrameRate", None, "newer than Qt 6.4"),
    ("QVideoFrameFormat", "streamFrameRate", None, "newer than Qt 6.4"),
    # Not Qt: the const twin of bits(int) has the same slot signature; the one slot calls the
    # frame's non-const bits, as both reference slots do.
    ("QVideoFrame", "bits (2)", "bits", "one slot for the const twins"),
]
# Enum keys the installed Qt lacks: (class, enum) -> keys.
QT64_ABSENT_KEYS = {("QMediaMetaData", "Key"): ["HasHdrContent"]}
# Rows the installed Qt lacks (QCapturableWindow's list converter goes with it).
QT64_ABSENT = ["QAudioBufferInput", "QAudioBufferOutput", "QCapturableWindow", "QPlaybackOptions", "QScreenCapture",
               "QVideoFrameInput", "QWindowCapture"]

# The video widget's overrides after the QObject set, in QWidget's order, with their fallbacks.
VIDEO_WIDGET_OVERRIDES = [
    ("devType", "QWidget"), ("setVisible", "QWidget"), ("sizeHint", "QVideoWidget"), ("minimumSizeHint", "QWidget"),
    ("heightForWidth", "QWidget"), ("hasHeightForWidth", "QWidget"), ("paintEngine", "QWidget"),
    ("mousePressEvent", "QWidget"), ("mouseReleaseEvent", "QWidget"), ("mouseDoubleClickEvent", "QWidget"),
    ("mouseMoveEvent", "QWidget"), ("wheelEvent", "QWidget"), ("keyPressEvent", "QWidget"),
    ("keyReleaseEvent", "QWidget"), ("focusInEvent", "QWidget"), ("focusOutEvent", "QWidget"),
    ("enterEvent", "QWidget"), ("leaveEvent", "QWidget"), ("paintEvent", "QWidget"), ("moveEvent", "QVideoWidget"),
    ("resizeEvent", "QVideoWidget"), ("closeEvent", "QWidget"), ("contextMenuEvent", "QWidget"),
    ("tabletEvent", "QWidget"), ("actionEvent", "QWidget"), ("dragEnterEvent", "QWidget"),
    ("dragMoveEvent", "QWidget"), ("dragLeaveEvent", "QWidget"), ("dropEvent", "QWidget"),
    ("showEvent", "QVideoWidget"), ("hideEvent", "QVideoWidget"), ("nativeEvent", "QWidget"),
    ("changeEvent", "QWidget"), ("metric", "QWidget"), ("initPainter", "QWidget"), ("redirected", "QWidget"),
    ("sharedPainter", "QWidget"), ("inputMethodEvent", "QWidget"), ("inputMethodQuery", "QWidget"),
    ("focusNextPrevChild", "QWidget"),
]

# The graphics video item's overrides: the QObject set (event is QGraphicsObject's, timerEvent
# the item's own), the four the item overrides, then the rest of QGraphicsItem's by name.
VIDEO_ITEM_OVERRIDES = [
    ("event", "QGraphicsObject"), ("eventFilter", "QObject"), ("timerEvent", "QGraphicsVideoItem"),
    ("childEvent", "QObject"), ("customEvent", "QObject"), ("boundingRect", "QGraphicsVideoItem"),
    ("paint", "QGraphicsVideoItem"), ("type", "QGraphicsVideoItem"), ("itemChange", "QGraphicsVideoItem"),
    *[(n, "QGraphicsItem") for n in (
        "advance", "collidesWithItem", "collidesWithPath", "contains", "contextMenuEvent", "dragEnterEvent",
        "dragLeaveEvent", "dragMoveEvent", "dropEvent", "extension", "focusInEvent", "focusOutEvent",
        "hoverEnterEvent", "hoverLeaveEvent", "hoverMoveEvent", "inputMethodEvent", "inputMethodQuery",
        "isObscuredBy", "keyPressEvent", "keyReleaseEvent", "mouseDoubleClickEvent", "mouseMoveEvent",
        "mousePressEvent", "mouseReleaseEvent", "opaqueArea", "sceneEvent", "sceneEventFilter", "setExtension",
        "shape", "supportsExtension", "wheelEvent")],
]
