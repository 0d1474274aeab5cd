<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>DatabaseError</name>
    <message>
        <location filename="../src/core/database/database_error.cpp" line="+14"/>
        <source>学习记录文件来自更新版本的澜朵英语，本版本无法打开。文件未作任何改动。</source>
        <translation>學習記錄文件來自更新版本的瀾朵英語，本版本無法打開。文件未作任何改動。</translation>
    </message>
</context>
<context>
    <name>SpeakerButton</name>
    <message>
        <location filename="../src/views/components/SpeakerButton.qml" line="+8"/>
        <source>朗读</source>
        <translation>朗讀</translation>
    </message>
</context>
</TS>
