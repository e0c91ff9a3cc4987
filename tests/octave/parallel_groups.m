function r = parallel_groups(threads, registry_mode, hole)
  % The brick mesh of the parallel assembly tests assembled group by group with `threads`
  % threads and the registry armed in `registry_mode`: a rule-driven stiffness with a volume
  % load along z, a group whose internal field is condensed, a hyperelastic group adding
  % internal forces, and an energy pass. The bottom layer's DOFs are -1 and the global
  % pattern leaves out scattered pairs; or, with `hole` (0-based global row and column), that
  % pair alone is left out and only the stiffness group runs. Returns K (full), the DOF
  % values, the energies, the missing entries, each group's point and EltConst after its call,
  % and the message of a call that failed.
  m = integration_mesh(12, 12, 8);
  ne = columns(m.dofs);
  fixed = m.Node(:, 7) == 0;
  dofs = double(m.dofs);
  free = cumsum(repmat(! fixed', 3, 1)(:)) - 1;       % DOF number of each kept node DOF
  dofs = free(dofs + 1);
  dofs(repmat(fixed, 1, 3)'(:)(double(m.dofs) + 1)) = -1;
  nd = max(dofs(:)) + 1;
  I = reshape(repmat(reshape(dofs, 24, 1, ne), 1, 24, 1), [], 1);
  J = reshape(repmat(reshape(dofs, 1, 24, ne), 24, 1, 1), [], 1);
  keep = I >= 0 & J >= 0;
  if nargin > 2
    keep &= ! (I == hole(1) & J == hole(2));
  else
    keep &= ! (I != J & mod(I, 7) == 0 & mod(J, 5) == 0);
  end
  K = sparse(I(keep) + 1, J(keep) + 1, 1, nd, nd);
  velmat('fillvalue', K, 0);
  u = [0.02 * sin(0.37 * (0:nd - 1)' + 0.1), zeros(nd, 1)];
  dofs = int32(dofs);
  point = m.point; point(5, 2:end) = 0;               % the call copies point(5,1) into each

  [EC, props] = eltconst_solid('hexa8', 210, 0.28, 7.8);
  EC.MatrixIntegrationRule = EC.MatrixIntegrationRule(1);
  EC.RhsDefinition = int32([101 0 1 0 2 0 -1 0 8]);
  groups = {struct('EC', EC, 'props', props, 'kind', 1, 'info', ones(8, ne), 'energy', false)};
  if nargin < 3
    [EC, props] = eltconst_solid('hexa8', 150, 0.3, 2);
    extra = int32([24 24 0 0 4 0 8 0; 24 0 0 8 5 0 8 0; 0 24 8 0 5 0 8 0]);
    EC.MatrixIntegrationRule = {[EC.MatrixIntegrationRule{1}; extra]};
    EC.Ncondense = 8; EC.CondenseMat = zeros(32); EC.CondenseInd = int32(0:31)';
    groups{end + 1} = struct('EC', EC, 'props', [props; 40; 3.5], 'kind', 1, 'info', [], ...
                             'energy', false);
    EC = law_eltconst('hexa8');
    EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(zeros(36, 1))};
    groups{end + 1} = struct('EC', EC, 'props', [1; 0; 0.9; 0.35; 4], 'kind', 4, 'info', [], ...
                             'energy', false);
    groups{end + 1} = groups{1};
    groups{end}.energy = true;
  end

  velmat('threadcount', threads);
  velmat('initmissing', registry_mode, 4);
  r.message = '';
  r.Ener = [];
  for g = 1:numel(groups)
    G = groups{g};
    P = point; P(5, 1) = G.kind;
    EC = G.EC;
    if G.energy
      target = struct('cEGI', int32(ne:-1:1)', 'Ener', zeros(ne, 2));
      desc = int32([24 -1 0]);
    else
      target = K;
      desc = m.desc;
    end
    try
      velmat('matrixintegration', dofs, m.NodePos, m.Node, P, m.integ, G.props, [], m.map, ...
             G.info, EC, u, target, desc);
    catch err
      r.message = err.message;
    end
    r.point{g} = P;
    r.EC{g} = EC;
    if G.energy, r.Ener = target.Ener; end
  end
  r.missing = velmat('getmissing');
  r.K = full(K);
  r.u = u;
end
