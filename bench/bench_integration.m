% Octave side of the integration benchmark (run by scripts/bench.sh, or alone with octave-cli
% after setting mexdir to the folder of the built modules): the stiffness of a structured hexa8
% mesh of side^3 slightly distorted bricks, assembled four ways in one run:
%   1. one velmat('matrixintegration') call over the whole group, into the DOF-graph pattern;
%   2. the classical road: velmat('hexa8') then velmat('asmsparse') per element, in a loop;
%   3. Octave's sparse(I,J,V) alone on the precomputed triplets of the same mesh;
%   4. Octave's vectorised assembly: element matrices by array operations over all elements,
%      then sparse(I,J,V).
% It prints elements per second, ratios, the peak memory of the "matrixintegration" call
% beyond what was resident before it, and the largest difference between the results.
if exist ('mexdir', 'var'), addpath (mexdir); end
addpath (fullfile (fileparts (mfilename ('fullpath')), '..', 'tests', 'octave'));
addpath (fullfile (fileparts (mfilename ('fullpath')), '..', 'toolbox'));
if ! exist ('side', 'var'), side = 40; end
E_mod = 200; nu = 0.3; rho = 7.8;
n1 = side + 1; N = n1^3; D = 3 * N; E = side^3; nd = 24;

[Node, X, nodes, edof, DG] = brick_mesh (side);

% 1. matrixintegration
[EC, props] = eltconst_solid ('hexa8', E_mod, nu, rho);
[p, map, point, integ, dofs, NodePos] = brick_engine_inputs (nodes, edof);
u = zeros (D, 1);
K1 = spones (DG); velmat ('fillvalue', K1, 0);
status = @() fileread ('/proc/self/status');
kb = @(s, key) sscanf (regexp (s, [key ':\s*(\d+)'], 'tokens', 'once'){1}, '%d');
rss_before = kb (status (), 'VmRSS');
fid = fopen ('/proc/self/clear_refs', 'w');   % resets the peak (VmHWM) to the current size
if fid >= 0, fprintf (fid, '5'); fclose (fid); end
tic;
velmat ('matrixintegration', dofs, NodePos, Node, point, integ, props, [], map, [], EC, u, ...
        K1, int32 ([nd 0 0]));
t_engine = toc;
peak_kb = kb (status (), 'VmHWM') - rss_before;
% The same call on the host's thread alone (the call above uses every core by default).
threads = velmat ('threadcount');
velmat ('threadcount', 1); velmat ('fillvalue', K1, 0);
tic;
velmat ('matrixintegration', dofs, NodePos, Node, point, integ, props, [], map, [], EC, u, ...
        K1, int32 ([nd 0 0]));
t_engine1 = toc;
velmat ('threadcount', threads);
pattern_mb = (nnz (K1) * 16 + (D + 1) * 8) / 2^20;
inputs_mb = (numel (dofs) * 4 + numel (NodePos) * 4 + numel (Node) * 8 + numel (point) * 4) / 2^20;

% 2. the classical road
K2 = spones (DG); velmat ('fillvalue', K2, 0);
[jj, ii] = ndgrid (0:nd-1, 0:nd-1);
pmap = int32 (min (jj, ii) + max (jj, ii) .* (max (jj, ii) + 1) / 2 + 1);
desc = int32 ([repmat([nd; 1; 0], 1, E); edof']);
cpoint = int32 ([0 0 0 0 1 0 0 0]);
cinteg = int32 ([0 0 nd 0 0 0 0 2]);
cprops = [rho 1 E_mod nu];
XE = reshape (X(nodes' + 1, :), 8, E, 3);
tic;
for e = 1:E
  Ke = velmat ('hexa8', cpoint, cinteg, cprops, squeeze (XE(:, e, :)));
  velmat ('asmsparse', K2, desc(:, e), Ke, pmap);
end
t_classical = toc;

% 4. vectorised assembly (element matrices of every element at once), node-major rows
tic;
w = EC.w(:, 4);
la = E_mod * nu / ((1 + nu) * (1 - 2 * nu)); mu = E_mod / (2 * (1 + nu));
Dm = [la + 2*mu, la, la, 0, 0, 0; la, la + 2*mu, la, 0, 0, 0; la, la, la + 2*mu, 0, 0, 0;
      0 0 0 mu 0 0; 0 0 0 0 mu 0; 0 0 0 0 0 mu];
Xx = XE(:, :, 1); Xy = XE(:, :, 2); Xz = XE(:, :, 3);   % 8 x E
KE = zeros (nd, nd, E);
for q = 1:8
  dr = [EC.Nr(q, :); EC.Ns(q, :); EC.Nt(q, :)];            % 3 x 8
  J = cat (3, dr * Xx, dr * Xy, dr * Xz);                  % 3 x E x 3: J(a, e, x)
  j11 = J(1,:,1); j12 = J(1,:,2); j13 = J(1,:,3);
  j21 = J(2,:,1); j22 = J(2,:,2); j23 = J(2,:,3);
  j31 = J(3,:,1); j32 = J(3,:,2); j33 = J(3,:,3);
  c11 = j22.*j33 - j23.*j32; c12 = j23.*j31 - j21.*j33; c13 = j21.*j32 - j22.*j31;
  c21 = j13.*j32 - j12.*j33; c22 = j11.*j33 - j13.*j31; c23 = j12.*j31 - j11.*j32;
  c31 = j12.*j23 - j13.*j22; c32 = j13.*j21 - j11.*j23; c33 = j11.*j22 - j12.*j21;
  det = j11.*c11 + j12.*c12 + j13.*c13;
  gx = (dr(1,:)' .* c11 + dr(2,:)' .* c21 + dr(3,:)' .* c31) ./ det;   % 8 x E
  gy = (dr(1,:)' .* c12 + dr(2,:)' .* c22 + dr(3,:)' .* c32) ./ det;
  gz = (dr(1,:)' .* c13 + dr(2,:)' .* c23 + dr(3,:)' .* c33) ./ det;
  B = zeros (6, nd, E);                                    % strains xx yy zz yz zx xy
  B(1, 1:3:end, :) = gx; B(2, 2:3:end, :) = gy; B(3, 3:3:end, :) = gz;
  B(4, 2:3:end, :) = gz; B(4, 3:3:end, :) = gy;
  B(5, 1:3:end, :) = gz; B(5, 3:3:end, :) = gx;
  B(6, 1:3:end, :) = gy; B(6, 2:3:end, :) = gx;
  DB = reshape (Dm * reshape (B, 6, []), 6, nd, E) .* reshape (w(q) * det, 1, 1, E);
  for s = 1:6
    KE += reshape (B(s, :, :), nd, 1, E) .* reshape (DB(s, :, :), 1, nd, E);
  end
end
I = reshape (repmat (reshape (edof', nd, 1, E), 1, nd, 1), [], 1) + 1;
Jc = reshape (repmat (reshape (edof', 1, nd, E), nd, 1, 1), [], 1) + 1;
t_elements = toc;
tic;
K4 = sparse (I, Jc, KE(:), D, D);
t_sparse = toc;
t_vectorised = t_elements + t_sparse;

scale = full (max (abs (K4(:))));
d12 = full (max (abs (K1(:) - K2(:)))) / scale;
d14 = full (max (abs (K1(:) - K4(:)))) / scale;

printf ('hexa8 mesh %d^3: %d elements, %d DOFs, %d stored entries\n', side, E, D, nnz (K1));
printf ('matrixintegration call   %8.3f s  %9.0f elements/s  = %.3f x sparse() alone (%d threads)\n', ...
        t_engine, E / t_engine, t_engine / t_sparse, threads);
printf ('  on one thread           %8.3f s  %9.0f elements/s  = %.3f x sparse() alone\n', ...
        t_engine1, E / t_engine1, t_engine1 / t_sparse);
printf ('classical road (loop)    %8.3f s  %9.0f elements/s  = %.3f x sparse() alone\n', ...
        t_classical, E / t_classical, t_classical / t_sparse);
printf ('sparse(I,J,V) alone      %8.3f s  %9.0f elements/s  (%d triplets)\n', t_sparse, ...
        E / t_sparse, numel (I));
printf ('vectorised assembly      %8.3f s  %9.0f elements/s  (element matrices %.3f s + sparse)\n', ...
        t_vectorised, E / t_vectorised, t_elements);
printf ('matrixintegration speed-up over the classical road %.1f x, over vectorised %.1f x\n', ...
        t_classical / t_engine, t_vectorised / t_engine);
printf ('peak memory of the call beyond what was resident: %d kB (pattern %.1f MB, inputs %.1f MB)\n', ...
        peak_kb, pattern_mb, inputs_mb);
printf ('max |K - K_classical| / max |K| = %.2e, max |K - K_vectorised| / max |K| = %.2e\n', ...
        d12, d14);
