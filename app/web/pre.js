// SPDX-License-Identifier: MIT
// The page's side of the program: the command line from the address, the lasting data folder,
// the asset packs and the loading bar, and the printed lines kept for whoever drives the page.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
    var DATA_DIR = '/data';
    var DRIVE_FILE = '/input/drive.txt';
    var params = new URLSearchParams(window.location.search);
    var args = ['--assets=/assets', '--data-dir=' + DATA_DIR];
    var driveUrl = null;
    // ?level=3&drive=level3.txt&until-result&report is --level=3 --drive=... --until-result --report;
    // an input script is named by its address and fetched before the program starts.
    params.forEach(function (value, key) {
        if (key === 'drive') {
            driveUrl = value;
            args.push('--drive=' + DRIVE_FILE);
        } else {
            args.push(value === '' ? '--' + key : '--' + key + '=' + value);
        }
    });
    Module.arguments = args;

    // The packs (HAULIX_PACKS, written by the build): the start screen's before the program
    // starts, and a level's started from the address with the next one's; the rest one at a time
    // behind them, a level the player asks for beside them.
    var PACKS = HAULIX_PACKS;
    var installed = {}, fetching = {}, received = {};
    var levelPacks = function (level) {
        return PACKS.levels[level] || PACKS.order;
    };
    var fetchPack = function (name) {
        if (!fetching[name]) {
            received[name] = 0;
            fetching[name] = fetch(PACKS.packs[name].url)
                .then(function (response) {
                    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
                    return counted(response, function (bytes) { received[name] = bytes; }, true);
                });
        }
        return fetching[name];
    };
    // The response's bytes as they come, reported on the way, and kept or not; a compressed
    // response counts what it unpacks to, as the sizes in the index do.
    var counted = function (response, progress, keep) {
        var reader = response.body.getReader(), parts = [], total = 0;
        var next = function () {
            return reader.read().then(function (step) {
                if (step.done) {
                    if (!keep) return null;
                    var whole = new Uint8Array(total), at = 0;
                    parts.forEach(function (part) { whole.set(part, at); at += part.length; });
                    return whole;
                }
                if (keep) parts.push(step.value);
                total += step.value.length;
                progress(total);
                return next();
            });
        };
        return next();
    };
    var install = function (name, bytes) {
        var at = 0;
        PACKS.packs[name].files.forEach(function (file) {
            var path = file[0], size = file[1];
            var folder = path.substring(0, path.lastIndexOf('/'));
            if (folder) FS.mkdirTree(folder);
            FS.writeFile(path, bytes.subarray(at, at + size));
            at += size;
        });
        installed[name] = true;
    };
    var needNow = [PACKS.order[0]];
    var startLevel = parseInt(params.get('level'), 10);
    if (startLevel > 0) {
        needNow = needNow.concat(levelPacks(startLevel), PACKS.levels[startLevel + 1] || [])
            .filter(function (name, at, all) { return all.indexOf(name) === at; });
    }
    needNow.forEach(fetchPack);
    // Behind the program's start: the packs one at a time, so that the next one needed comes
    // soonest.
    var installWhenFetched = function (name) {
        return fetchPack(name)
            .then(function (bytes) {
                if (!installed[name]) install(name, bytes);
            })
            .catch(function (error) {
                Module.printErr('haulix: cannot fetch the pack ' + name + ': ' + error);
                // Asked for again later, as a lost connection may come back.
                delete fetching[name];
                return new Promise(function (resolve) { setTimeout(resolve, 2000); });
            });
    };
    var pump = function () {
        var name = PACKS.order.find(function (pack) { return !installed[pack]; });
        if (name) installWhenFetched(name).then(pump);
    };
    Module.levelFilesReady = function (level) {
        return levelPacks(level).every(function (pack) { return installed[pack]; });
    };
    // A level the player asks for comes beside the pack on its way.
    Module.wantLevelFiles = function (level) {
        levelPacks(level).forEach(installWhenFetched);
    };
    Module.packsInstalled = function () {
        return Object.keys(installed);
    };

    // The loading bar counts the program and the packs the first screen waits for.
    var loadingTotal = PACKS.programBytes, programReceived = 0;
    needNow.forEach(function (name) { loadingTotal += PACKS.packs[name].bytes; });
    var loadingShown = function () {
        var done = programReceived;
        needNow.forEach(function (name) { done += received[name] || 0; });
        Module.loadingFraction = Math.min(1, done / loadingTotal);
        if (Module.onLoadingProgress) Module.onLoadingProgress(Module.loadingFraction);
    };
    var loadingTimer = setInterval(loadingShown, 100);
    // The program compiles while it downloads; a copy of the stream counts its bytes.
    Module.instantiateWasm = function (imports, receive) {
        var response = fetch('haulix.wasm');
        response.then(function (r) {
            return counted(r.clone(), function (bytes) { programReceived = bytes; }, false);
        });
        WebAssembly.instantiateStreaming(response, imports)
            .then(function (result) { receive(result.instance, result.module); })
            .catch(function (error) { Module.printErr('haulix: cannot start the program: ' + error); });
        return {};
    };

    var lines = [];
    Module.output = lines;
    Module.ended = false;
    Module.print = function (text) {
        lines.push(text);
        console.log(text);
    };
    Module.printErr = function (text) {
        lines.push(text);
        console.warn(text);
    };
    Module.onFirstFrame = function () {
        Module.firstFrameAt = performance.now();
        clearInterval(loadingTimer);
        Module.loadingFraction = 1;
        if (Module.onLoadingDone) Module.onLoadingDone();
        pump();
    };
    Module.onGameEnded = function () {
        Module.ended = true;
    };
    Module.canvas = document.getElementById('canvas');

    // The game draws at the device's density, but at most this many pixels per CSS pixel: three
    // would be twice the pixels of two for a phone's slow graphics, and not sharper to the eye.
    var MOST_PIXELS_PER_POINT = 2;
    var density = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
        Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    if (density && density.get) {
        Object.defineProperty(window, 'devicePixelRatio', {
            configurable: true,
            get: function () { return Math.min(MOST_PIXELS_PER_POINT, density.get.call(window)); }
        });
    }

    // The page's full-screen button, where the browser has full screen.
    var fullScreen = document.getElementById('full-screen');
    if (fullScreen && document.fullscreenEnabled) {
        fullScreen.style.display = 'block';
        fullScreen.addEventListener('click', function () {
            if (document.fullscreenElement) document.exitFullscreen();
            else document.documentElement.requestFullscreen().catch(function (error) { console.log('full screen: ' + error); });
            Module.canvas.focus();
        });
    }

    // A phone turned upright gets the turn-your-phone screen (the page's style sheet); a level
    // under it pauses, as a level does when the window loses the focus.
    var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
    upright.addEventListener('change', function (event) {
        if (event.matches) window.dispatchEvent(new FocusEvent('blur'));
    });

    // Settings and progress: the data folder is copied to the page's lasting store after every
    // write, one copy at a time; a write during a copy asks for one more.
    var syncing = false, again = false;
    Module.persistData = function () {
        if (syncing) {
            again = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (error) {
            if (error) console.warn('data folder not kept: ' + error);
            syncing = false;
            if (again) {
                again = false;
                Module.persistData();
            }
        });
    };
    Module.persisting = function () {
        return syncing || again;
    };

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        needNow.forEach(function (name) {
            addRunDependency('pack ' + name);
            fetchPack(name)
                .then(function (bytes) {
                    if (!installed[name]) install(name, bytes);
                    removeRunDependency('pack ' + name);
                })
                .catch(function (error) {
                    Module.printErr('haulix: cannot fetch the pack ' + name + ': ' + error);
                    if (Module.onLoadingFailed) Module.onLoadingFailed(String(error));
                });
        });
        FS.mkdir(DATA_DIR);
        FS.mount(IDBFS, {}, DATA_DIR);
        addRunDependency('data folder');
        FS.syncfs(true, function (error) {
            if (error) console.warn('data folder not read: ' + error);
            removeRunDependency('data folder');
        });
        if (driveUrl !== null) {
            addRunDependency('input script');
            fetch(driveUrl)
                .then(function (response) {
                    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
                    return response.text();
                })
                .then(function (text) {
                    FS.mkdir('/input');
                    FS.writeFile(DRIVE_FILE, text);
                    removeRunDependency('input script');
                })
                .catch(function (error) {
                    Module.printErr('haulix: cannot fetch the input script ' + driveUrl + ': ' + error);
                    removeRunDependency('input script');
                });
        }
    });
})();
