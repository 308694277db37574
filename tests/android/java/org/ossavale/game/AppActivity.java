package org.ossavale.game;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the host activity: records every call the game makes and answers as the test
// sets it up, including failing in each of the ways a real host can.
public class AppActivity {
    public static String version = "2.3.1";
    public static boolean throwEverywhere = false;
    public static boolean permissionDetermined = true;
    public static boolean permissionGranted = true;
    public static final List<String> calls = new ArrayList<>();
    public static String lastText = null;
    public static int lastPictureLength = -1;

    private static void record(String call) {
        synchronized (calls) {
            calls.add(call);
        }
        if (throwEverywhere) throw new IllegalStateException("host failure in " + call);
    }

    public static String startGetAppVersion() {
        record("startGetAppVersion");
        return version;
    }

    public static void trackScreen(String name) {
        lastText = name;
        record("trackScreen");
    }

    public static void trackEvent(String category, String action, String label, int value) {
        lastText = category + "|" + action + "|" + label + "|" + value;
        record("trackEvent");
    }

    public static void takeScreenshot(byte[] pixels, int width, int height) {
        lastPictureLength = pixels == null ? -1 : pixels.length;
        record("takeScreenshot " + width + "x" + height);
    }

    public static boolean isPhotoLibraryPermissionStatusDetermined(boolean request) {
        record("isPhotoLibraryPermissionStatusDetermined " + request);
        return permissionDetermined;
    }

    public static boolean hasPhotoLibraryPermission() {
        record("hasPhotoLibraryPermission");
        return permissionGranted;
    }

    public static void openSettings() {
        record("openSettings");
    }

    public static void openURL(String url) {
        lastText = url;
        record("openURL");
    }

    public static int callCount() {
        synchronized (calls) {
            return calls.size();
        }
    }

    public static String call(int index) {
        synchronized (calls) {
            return calls.get(index);
        }
    }

    public static void reset() {
        synchronized (calls) {
            calls.clear();
        }
        version = "2.3.1";
        throwEverywhere = false;
        permissionDetermined = true;
        permissionGranted = true;
        lastText = null;
        lastPictureLength = -1;
    }

    // The host answers the way a permission dialogue does: later, on a thread of its own.
    public static native void nativeSetResponse(int requestType, int result);

    public static void answerLater(final int requestType, final int result) throws InterruptedException {
        Thread answerer = new Thread(() -> nativeSetResponse(requestType, result));
        answerer.start();
        answerer.join();
    }
}
