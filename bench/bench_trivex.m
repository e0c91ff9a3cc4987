% Octave side of the list assembly benchmark (run by bench_trivex, or alone with octave-cli after
% setting mexdir to the folder of the built modules): "mind" against sparse(i, j, v) and
% "mindsym" against sparse() plus symmetrisation, on the same random banded pairs with many
% repeats and exact cancellations.
if exist ('mexdir', 'var'), addpath (mexdir); end
if ! exist ('pairs', 'var'), pairs = 1e7; end
N = 100000; band = 10;
rand ('seed', 7);
i = floor (rand (pairs, 1) * N) + 1;
j = min (max (i + floor (rand (pairs, 1) * (2 * band + 1)) - band, 1), N);
v = floor (rand (pairs, 1) * 7) - 3;
printf ('%d pairs on a %d-by-%d band matrix (half width %d)\n', pairs, N, N, band);

% Each command rewrites its list in place, so it gets freshly computed arrays.
tic; S = sparse (i, j, v, N, N); t_sparse = toc;
ki = i + (j - 1) * N; ke = v + 0;
tic; K = trivex ('mind', ki, ke, N); t_mind = toc;
clear ki ke
printf ('sparse(i,j,v)       %9.4f s\n', t_sparse);
printf ('mind                %9.4f s = sparse() / %.2f, equal: %d\n', t_mind, ...
        t_sparse / t_mind, isequal (K, S));
clear K S

lo = min (i, j); hi = max (i, j);
tic;
S = sparse (lo, hi, v, N, N);
S = S + S.' - diag (diag (S));
t_sym = toc;
ki = lo + (hi - 1) * N; ke = v + 0;
tic; K = trivex ('mindsym', ki, ke, N); t_mindsym = toc;
printf ('sparse + symmetrise %9.4f s\n', t_sym);
printf ('mindsym             %9.4f s = sparse() + symmetrise / %.2f, equal: %d\n', t_mindsym, ...
        t_sym / t_mindsym, isequal (K, S));
