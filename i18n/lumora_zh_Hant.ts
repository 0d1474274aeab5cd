<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>SpeakerButton</name>
    <message>
        <location filename="../src/views/components/SpeakerButton.qml" line="+8"/>
        <source>朗读</source>
        <translation>朗讀</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+29"/>
        <source>澜朵英语已经在运行。</source>
        <translation>瀾朵英語已經在運行。</translation>
    </message>
</context>
</TS>
